// Scene descriptions over the real game: any bytes as one more scene file
// (a scene of the same name as the game's replaces it, as an edited file
// would). The game starts, reaches its first scenes, then loads the fuzzed
// scene and runs three seconds of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "bind_packages.h"
#include "engine/app.h"
#include "engine/runtime.h"
#include "fuzz_support.h"
#include "game_boot.h"
#include "runner/runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStreams();
    fuzz::tempInScratch();
    bindGamePackages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto scene = nlohmann::json::parse(data, data + size, nullptr, false);
    if (scene.is_discarded()) return 0;
    fuzz::quietLog();
    engine::Settings::clear();
    runner::Options options;
    options.assets = TAILWAG_ASSETS_DIR;
    runner::Runner r(options);
    std::string name;
    r.setBoot([&](runner::Runner& run) {
        std::string entry = bootGame(run.options().assets);
        if (engine::Runtime::get().addSceneDescription(scene, "fuzz.json")) name = scene["name"].get<std::string>();
        return entry;
    });
    if (r.runText("launch\nwait 3\n", "fuzz.scenario") != 0 || name.empty()) return 0;
    engine::Runtime::get().requestScene(name);
    r.runFrames(180);
    return 0;
}
