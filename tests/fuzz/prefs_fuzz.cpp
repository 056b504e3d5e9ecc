// The preference store: any bytes as prefs.json; the game's keys read; one
// change written; the written file must load again with the same entries.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/prefs.h"
#include "fuzz_support.h"
#include "shell/data_controller.h"
#include "shell/prefs.h"

namespace {

// The values are thrown away; the point is that reading each key copes with whatever type or text
// the fuzzed file holds for it.
void readGameKeys() {
    (void)Prefs::InitState();
    (void)Prefs::IsStory01Played();
    (void)Prefs::IsStory02Played();
    (void)Prefs::IsStory03Played();
    (void)Prefs::IsHelpPlayed();
    (void)Prefs::IsXunZhangGet();
    (void)Prefs::IsRated();
    (void)Prefs::SoundEffectState();
    (void)Prefs::TiLiNum();
    (void)Prefs::userID();
    (void)Prefs::parseInt64(Prefs::LifeTime(), "LifeTime");
    for (const char* key : {"LevelsState", "AchievementsState", "AchievementsIsNew", "LevelTipsState"})
        (void)DataController::readMap(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto dir = fuzz::freshFolder("prefs");
    const auto file = dir / "prefs.json";
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

    auto owned = std::make_unique<engine::FilePrefStore>(file);
    engine::FilePrefStore& store = *owned;
    if (!store.setAside().empty())
        fuzz::check(std::filesystem::exists(store.setAside()), "a damaged file is kept aside");
    engine::Preferences::setStore(std::move(owned));

    readGameKeys();
    auto levels = DataController::readMap("LevelsState");
    levels["Level_Bird"] = 1;
    DataController::writeMap("LevelsState", levels);
    store.sync();
    fuzz::check(store.lastWriteOk(), "the change was written");

    engine::FilePrefStore again(file);
    fuzz::check(again.setAside().empty(), "the written file loads again");
    fuzz::check(again.entries() == store.entries(), "the written file holds the same entries");
    engine::Preferences::setStore(nullptr);
    return 0;
}
