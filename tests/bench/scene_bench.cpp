// A scene load: destroy the old scene, build ~200 objects, run every creation step.
#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"

namespace {
// Reads one field, so that a load also covers passing values to components.
struct Plain : engine::Component {
    int value = 0;
    void applyFields(const engine::FieldReader& f) override { value = f.integer("value", 0); }
};

void BM_SceneLoad(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto& rt = engine::Runtime::get();
    rt.reset();
    rt.registerComponent<Plain>("Plain");
    // Two scenes alike except for their names, each with 200 parents that carry one Plain and one
    // child.
    for (const char* name : {"A", "B"}) {
        nlohmann::json objs = nlohmann::json::array();
        for (int i = 0; i < 200; ++i)
            objs.push_back({{"name", "o" + std::to_string(i)},
                            {"components", {{{"type", "Plain"}, {"fields", {{"value", i}}}}}},
                            {"children", {{{"name", "child"}}}}});
        rt.addSceneDescription({{"name", name}, {"objects", objs}}, "bench");
    }
    // Starts with "B" and alternates, so each load after the first replaces the other scene.
    bool flip = false;
    for (auto _ : state) {
        rt.loadSceneNow(flip ? "A" : "B");
        flip = !flip;
        // The frame is inside the timed loop, so its cost counts towards the result.
        rt.frame(1.0 / 60.0);
    }
    rt.reset();
}
BENCHMARK(BM_SceneLoad);
}  // namespace
