// The level base's own helpers on the test level: auto-pick, marking an item
// once (and taking the pick-up off again), and the latch of the first ending.
#include <gtest/gtest.h>

#include "fixture_level.h"
#include "ui/button.h"

using leveltest::FixtureLevel;
using leveltest::Names;

namespace {

TEST_F(FixtureLevel, AnAutoPickShowsTheItemAndRunsOnlyThePickUp) {
    auto ball = content().m_ball1;
    ball->setVisible(false);
    int ownClicks = 0;
    // The item's own handler auto-picks it again: only the pick-up runs, once.
    ball->onClick().add([&] {
        ++ownClicks;
        script->autoPick(ball);
    });
    script->autoPick(ball);
    world.seconds(0.6);
    EXPECT_EQ(ownClicks, 0);
    EXPECT_TRUE(ball->isDisposed());
    EXPECT_EQ(backpack(), (Names{"ball1"}));
}

TEST_F(FixtureLevel, AnAutoPickWithAFullBackpackLeavesTheItemToBeTappedLater) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    pick(*content().m_ball3);
    pick(*content().m_bone1);
    auto bone = content().m_bone2;
    bone->setVisible(false);
    script->autoPick(bone);
    EXPECT_TRUE(bone->visible());
    EXPECT_FALSE(bone->isDisposed());
    EXPECT_EQ(countOf("UIYes"), 1);
    EXPECT_EQ(backpack().size(), 4u);
}

TEST_F(FixtureLevel, MarkingAnItemAgainAddsNoSecondPickUp) {
    auto ball = content().m_ball1;
    script->markPickable(*ball);
    script->markPickable(*ball);
    engine::Audio::clearPlayed();
    ball->onClick().call();
    EXPECT_EQ(played("itemClicked"), 1);
}

TEST_F(FixtureLevel, AnUnmarkedItemIsNotPickedUpUntilMarkedAgain) {
    auto ball = content().m_ball1;
    script->markPickable(*ball);
    script->unmarkPickable(*ball);
    script->unmarkPickable(*ball);
    engine::Audio::clearPlayed();
    ball->onClick().call();
    EXPECT_EQ(played("itemClicked"), 0);
    EXPECT_FALSE(ball->isDisposed());
    script->markPickable(*ball);
    script->markPickable(*ball);
    ball->onClick().call();
    EXPECT_EQ(played("itemClicked"), 1);
    EXPECT_TRUE(ball->isDisposed());
}

TEST_F(FixtureLevel, AfterTheFirstEndingNoStoryPageHandlerOrPanReactionRuns) {
    script->ending(-1, 3);
    script->storyPage(1, false);
    script->ending(1, 4);
    EXPECT_EQ(content().m_c1->selectedIndex(), 3);
    EXPECT_EQ(game().currentAchievementIndex, -1);
    EXPECT_TRUE(script->ended());
    const int pans = script->pans;
    hud().m_BtnLeft->onClick().call();  // a pan by code still pans
    EXPECT_EQ(frame->mSceneType, LevelController::onLeft);
    EXPECT_EQ(script->pans, pans);
    content().m_box->onDropOn("ball1", "box");  // bound handlers stand still
    EXPECT_EQ(script->ballsInBox, 0);
    world.seconds(1);
    EXPECT_EQ(LevelController::lastVisit().hooks, 1);
}

}  // namespace
