#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A map of ~100 entries as the game stores them: compact JSON in a text.
std::string storedMap(int entries, int modulo) {
    nlohmann::json map = nlohmann::json::object();
    // With modulo 3 the entries run "1":1, "2":2, "3":0, "4":1 and so on.
    for (int i = 1; i <= entries; ++i) map[std::to_string(i)] = i % modulo;
    return map.dump();
}

// What a player's store holds.
void fill(engine::PrefStore& store) {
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
}

// A temp folder in $TMPDIR (else /tmp), removed at the end; the label says
// whether it is in memory, so a figure is never taken on /dev/shm by mistake.
class BenchFolder {
public:
    explicit BenchFolder(benchmark::State& state) {
        std::string tmpl = (fs::temp_directory_path() / "tailwag-prefs-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) {
            state.SkipWithError("cannot create a temp folder");
            return;
        }
        dir_ = tmpl;
        struct statfs fsInfo {};
        constexpr long kTmpfs = 0x01021994;
        const bool memory = ::statfs(dir_.c_str(), &fsInfo) == 0 && static_cast<long>(fsInfo.f_type) == kTmpfs;
        state.SetLabel((memory ? "in memory: " : "on disk: ") + dir_.parent_path().string());
        engine::Log::setEcho(false);
    }
    ~BenchFolder() {
        engine::Log::setEcho(true);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    bool ok() const { return !dir_.empty(); }
    fs::path file() const { return dir_ / "prefs.json"; }

private:
    fs::path dir_;
};

// One change in a store holding what a player's store holds (no write).
void BM_FilePrefStoreSetInt(benchmark::State& state) {
    BenchFolder folder(state);
    if (!folder.ok()) return;
    {
        engine::FilePrefStore store(folder.file());
        fill(store);
        int value = 0;
        for (auto _ : state) {
            store.setInt("TiLiNum", ++value);
            if (!store.lastWriteOk()) {
                state.SkipWithError("write failed");
                break;
            }
        }
    }
}
BENCHMARK(BM_FilePrefStoreSetInt)->Unit(benchmark::kMicrosecond);

// One change made and waited for (temp file, two syncs, a rename), as a quit
// or a scene change that finds a write to wait for: the disk's cost per write.
void BM_FilePrefStoreSyncedWrite(benchmark::State& state) {
    BenchFolder folder(state);
    if (!folder.ok()) return;
    {
        engine::FilePrefStore store(folder.file());
        fill(store);
        store.sync();
        int value = 0;
        for (auto _ : state) {
            store.setInt("TiLiNum", ++value);
            store.sync();
            if (!store.lastWriteOk()) {
                state.SkipWithError("write failed");
                break;
            }
        }
    }
}
BENCHMARK(BM_FilePrefStoreSyncedWrite)->Unit(benchmark::kMillisecond);

// One engine frame of an empty world, with the game's store; the argument says
// whether the frame changes the store (stamina, a setting, an ending), whose
// changes the frame's end hands on to be written.
void BM_FrameOfTheStore(benchmark::State& state) {
    BenchFolder folder(state);
    if (!folder.ok()) return;
    const bool changes = state.range(0) != 0;
    auto& rt = engine::Runtime::get();
    rt.reset();
    {
        auto owned = std::make_unique<engine::FilePrefStore>(folder.file());
        engine::FilePrefStore& store = *owned;
        fill(store);
        engine::Preferences::setStore(std::move(owned));
        engine::Preferences::sync();
        int value = 0;
        for (auto _ : state) {
            if (changes) engine::Preferences::setInt("TiLiNum", ++value);
            rt.frame(1.0 / 60);
        }
        engine::Preferences::sync();
        if (!store.lastWriteOk()) state.SkipWithError("write failed");
    }
    engine::Preferences::setStore(nullptr);
    rt.reset();
}
BENCHMARK(BM_FrameOfTheStore)->ArgName("changes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Frames as the window runs them, 60 a second on the real clock, with scene
// loads that let the frames go on while the store writes: every frame changes
// the store and every 30th asks for a scene change. p99 and max say whether a
// frame ever waits for the disk; compare a folder on disk with /dev/shm (TMPDIR).
void BM_WindowFramesWithSceneChanges(benchmark::State& state) {
    BenchFolder folder(state);
    if (!folder.ok()) return;
    auto& rt = engine::Runtime::get();
    rt.reset();
    rt.setRealClock(std::make_shared<engine::SystemClock>());
    rt.setStoreWait(engine::Runtime::StoreWait::Frames);
    rt.addSceneDescription({{"name", "A"}}, "bench");
    rt.addSceneDescription({{"name", "B"}}, "bench");
    std::vector<double> ms;
    double loads = 0;
    {
        auto owned = std::make_unique<engine::FilePrefStore>(folder.file());
        fill(*owned);
        engine::Preferences::setStore(std::move(owned));
        engine::Preferences::sync();
        rt.loadSceneNow("A");
        int value = 0;
        std::uint64_t lastLoad = rt.sceneLoadFrame();
        auto due = std::chrono::steady_clock::now();
        for (auto _ : state) {
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
            engine::Preferences::setInt("TiLiNum", ++value);
            if (value % 30 == 0) engine::Scenes::load(rt.activeSceneName() == "A" ? "B" : "A");
            const auto t0 = std::chrono::steady_clock::now();
            rt.frame(1.0 / 60);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (rt.sceneLoadFrame() != lastLoad) {
                lastLoad = rt.sceneLoadFrame();
                ++loads;
            }
        }
        engine::Preferences::sync();
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["loads"] = loads;
    engine::Preferences::setStore(nullptr);
    rt.setStoreWait(engine::Runtime::StoreWait::Block);
    rt.reset();
}
BENCHMARK(BM_WindowFramesWithSceneChanges)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
