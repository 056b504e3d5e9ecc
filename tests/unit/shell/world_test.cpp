// The test world runs the game's own frame: UI transitions advance there, so
// a test that plays one reaches its labelled hooks (level endings ride on them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_world.h"
#include "ui/transition.h"

using shelltest::World;

namespace {

TEST(TestWorld, APlayedTransitionFiresItsLabelledHooksOnTheFrames) {
    World world;
    auto content = std::make_shared<ui::Component>();
    ui::root().addChild(content);
    auto t = std::make_shared<ui::Transition>("t1");
    t->setDuration(1.0);
    t->addLabel("gameover", 0.5);
    t->addLabel("gamewin", 1.0);
    content->addTransition(t);
    std::vector<std::string> fired;
    for (const char* label : {"gameover", "gamewin"}) t->setHook(label, [&fired, label] { fired.emplace_back(label); });

    t->play();
    EXPECT_TRUE(fired.empty());  // never inside play()
    world.seconds(0.4);
    EXPECT_TRUE(fired.empty());
    world.seconds(0.2);
    EXPECT_EQ(fired, std::vector<std::string>{"gameover"});
    world.seconds(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"gameover", "gamewin"}));
    EXPECT_FALSE(t->playing());
}

}  // namespace
