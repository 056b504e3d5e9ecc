#pragma once
// A world on the shipped assets with the persistent controllers loaded and
// the level side booted, for the level frame's tests.
#include "flow_world.h"
#include "level/level_boot.h"

namespace leveltest {

struct LevelTest : shelltest::FlowTest {
    void SetUp() override {
        FlowTest::SetUp();
        level::boot();
    }
};

}  // namespace leveltest
