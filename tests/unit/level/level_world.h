#pragma once
// A world on the shipped assets with the persistent controllers loaded and
// the level side's components registered, for the level frame's tests.
#include "engine/runtime.h"
#include "flow_world.h"
#include "level/components.h"
#include "ui/root.h"

namespace leveltest {

// The UI update in the engine's UI phase (once per process; hooks survive resets).
inline void installUiUpdate() {
    static const bool installed = [] {
        engine::Runtime::get().addHook(engine::Phase::Ui, [](double dt) { ui::root().update(dt); });
        return true;
    }();
    (void)installed;
}

struct LevelTest : shelltest::FlowTest {
    void SetUp() override {
        installUiUpdate();
        FlowTest::SetUp();
        level::registerComponents();
    }
};

}  // namespace leveltest
