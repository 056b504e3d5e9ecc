/*
 * Tests that delayed tasks run in order of their end time and are dropped with the component that
 * owns them. Each test schedules on a probe component, steps the world and looks at what ran.
 */
#include <gtest/gtest.h>

#include "shell/timer.h"
#include "shell_world.h"

using shelltest::World;

namespace {

struct Probe : engine::Component {};

struct TimerTasks : ::testing::Test {
    World world;
    // Members are set up from top to bottom, so the world exists before the object and its
    // component are made in it.
    engine::Object& obj = engine::createObject("owner");
    Probe& owner = obj.add<Probe>();
    std::vector<std::string> ran;
};

TEST_F(TimerTasks, RunInTheOrderTheirWaitsEnd) {
    // The longer wait is scheduled first, so running in the order of the calls would fail.
    Timer::Schedule(&owner, 1.05f, [this] { ran.push_back("rate"); });
    Timer::Schedule(&owner, 1.0f, [this] { ran.push_back("dialog"); });
    world.seconds(0.95);
    EXPECT_TRUE(ran.empty());
    world.seconds(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"dialog", "rate"}));
    EXPECT_EQ(Timer::behaviour.get(), &owner);
}

TEST_F(TimerTasks, ZeroDelayRunsOnALaterFrame) {
    bool done = false;
    // The first frame runs this outer task, and the zero-delay one made inside it has to wait for
    // the second.
    owner.after(0, [&] {
        Timer::Schedule(&owner, 0, [&] { done = true; });
        EXPECT_FALSE(done);
    });
    world.frame();
    EXPECT_FALSE(done);
    world.frame();
    EXPECT_TRUE(done);
}

TEST_F(TimerTasks, DieWithTheirComponent) {
    Timer::Schedule(&owner, 0.5f, [this] { ran.push_back("unlock"); });
    engine::destroy(obj);
    world.seconds(1);
    EXPECT_TRUE(ran.empty());
    // behaviour does not keep its component alive; it reads as null once the owner is destroyed.
    EXPECT_EQ(Timer::behaviour.get(), nullptr);
    Timer::Schedule(nullptr, 0, [this] { ran.push_back("orphan"); });
    world.frames(2);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TimerTasks, DieWhenTheObjectIsDeactivated) {
    Timer::Schedule(&owner, 0.5f, [this] { ran.push_back("unlock"); });
    world.frame();
    obj.setActive(false);
    // Turning the object on again in the same frame does not bring the task back.
    obj.setActive(true);
    world.seconds(1);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
