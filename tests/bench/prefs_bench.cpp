/*
 * Measures how long one integer change takes in a file-backed preference store already filled with
 * typical entries. The store lives in a fresh temporary folder, which is removed at the end, and
 * filling it happens before the timed loop.
 */
#include "engine/log.h"
#include "engine/prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {
namespace fs = std::filesystem;

// A map of ~100 entries as the game stores them: compact JSON in a text.
std::string storedMap(int entries, int modulo) {
    nlohmann::json map = nlohmann::json::object();
    // With modulo 3 the entries run "1":1, "2":2, "3":0, "4":1 and so on.
    for (int i = 1; i <= entries; ++i) map[std::to_string(i)] = i % modulo;
    return map.dump();
}

// One write-through change in a store holding what a player's store holds.
void BM_FilePrefStoreSetInt(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "tailwag-prefs-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so tmpl needs a writable buffer and holds
    // the real folder name afterwards.
    if (::mkdtemp(tmpl.data()) == nullptr) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    const fs::path dir = tmpl;
    engine::Log::setEcho(false);
    {
        // The inner block ends the store's life before its folder is deleted.
        engine::FilePrefStore store(dir / "prefs.json");
        store.setInt("InitState", 1);
        store.setString("LevelsState", storedMap(100, 3));
        store.setString("AchievementsState", storedMap(100, 2));
        store.setString("AchievementsIsNew", storedMap(100, 2));
        store.setString("LevelTipsState", storedMap(100, 4));
        store.setInt("IsStory01Played", 1);
        store.setInt("IsStory02Played", 0);
        store.setInt("IsStory03Played", 0);
        store.setInt("IsHelpPlayed", 1);
        store.setInt("IsXunZhangGet", 0);
        store.setString("LifeTime", "123456");
        store.setInt("IsRated", 0);
        store.setString("userID", "0f6c2b1e-8d3a-4f5b-9c7e-1a2b3c4d5e6f");
        store.setString("Zarvo1Language", "Chinese");
        int value = 0;
        for (auto _ : state) {
            // The value grows with each pass, so no call stores the number already there.
            store.setInt("TiLiNum", ++value);
            if (!store.lastWriteOk()) {
                state.SkipWithError("write failed");
                break;
            }
        }
    }
    engine::Log::setEcho(true);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing.
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_FilePrefStoreSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
