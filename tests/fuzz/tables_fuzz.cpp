// The three text tables: any bytes read as each table, then the keys the game
// derives from their records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "shell/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& r : shell::parseLevelScenes(text)) {
        const std::string key = shell::levelKeyOfScene(r.SceneName);
        (void)shell::lowerAscii(key);
        (void)shell::achievementKey(key, 1);
        (void)shell::tipKey(key, 1);
    }
    for (const auto& r : shell::parseAchievements(text)) {
        (void)shell::prefixOfAchievement(r.Index);
        (void)shell::levelKeyOfScene(r.LevelScene);
        (void)shell::lowerAscii(r.TipURL);
    }
    for (const auto& r : shell::parseLevelTips(text)) (void)shell::lowerAscii(r.level);
    return 0;
}
