// The level-script base, shown with the test level: the hand-over to the
// frame, guarded prop callbacks, item comparison, level-bound delays, pans by
// code, endings and sounds.
#include <gtest/gtest.h>

#include "fixture_level.h"

using leveltest::FixtureLevel;

namespace {

// Drives the fixture's script and frame against a simulated world, then reads the outcome from the
// frame, the props or the recorded sounds. Script and frame work on one shared view, so disposing
// the level stops what was bound to it or scheduled on it. Delayed effects show only once the test
// advances world time.
TEST_F(FixtureLevel, TheCreationStepHandsTheViewsOwnPartsToTheFrame) {
    EXPECT_EQ(frame->m_UI_LevelCurrentView, script->m_UI_LevelCurrent);
    EXPECT_EQ(frame->m_block, view().m_block);
    EXPECT_EQ(frame->m_UI, view().m_UI);
    EXPECT_EQ(frame->m_sceneChange, view().m_sceneChange);
    EXPECT_EQ(frame->m_Content, view().m_Content);
    EXPECT_EQ(script->m_LevelController, frame);
    EXPECT_FLOAT_EQ(view().width(), ui::root().width());
    EXPECT_FLOAT_EQ(view().height(), ui::root().height());
    EXPECT_FLOAT_EQ(view().x(), 0);
    frame->DisposeCurrentLevel();
    EXPECT_TRUE(view().isDisposed());
    EXPECT_EQ(ui::root().childIndex(view()), -1);
}

TEST_F(FixtureLevel, BoundCallbacksStopOnceTheViewIsDisposed) {
    auto& box = *content().m_box;
    box.onDropOn("ball1", "box");
    EXPECT_EQ(script->ballsInBox, 1);
    script->disposeCurrentLevel();
    box.onDropOn("ball2", "box");
    EXPECT_EQ(script->ballsInBox, 1);
    frame->onSceneChanged();  // the pan reaction is guarded as well
    EXPECT_EQ(script->pans, 0);
}

TEST_F(FixtureLevel, ItemsAreComparedByTheirBindingField) {
    EXPECT_TRUE(LevelFixture::isItem("ball2", content().m_ball2));
    EXPECT_FALSE(LevelFixture::isItem("ball2", content().m_ball1));
    // An empty pointer must compare as no match, so callers can pass a prop that is not there.
    EXPECT_FALSE(LevelFixture::isItem("ball2", std::shared_ptr<ui::Object>{}));
}

TEST_F(FixtureLevel, ADelayedStepRunsOnTimeAndNeverOnALevelBeingLeft) {
    int ran = 0;
    script->delay(0.5, [&] { ++ran; });
    // 0.45 s is just short of the 0.5 s delay and 0.1 s more makes 0.55 s, so the two checks
    // bracket the due time without relying on an exact frame.
    world.seconds(0.45);
    EXPECT_EQ(ran, 0);
    world.seconds(0.1);
    EXPECT_EQ(ran, 1);
    // This delay is still pending when the level is disposed, so the count staying at 1 over the
    // next second shows it was dropped, not merely late.
    script->delay(0.5, [&] { ++ran; });
    script->disposeCurrentLevel();
    world.seconds(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(FixtureLevel, ADelayedStepDiesWithTheScene) {
    int ran = 0;
    script->delay(0.5, [&] { ++ran; });
    // No dispose call here: leaving the scene alone has to cancel the pending step.
    enterScene("Elsewhere");
    world.seconds(1);
    EXPECT_EQ(ran, 0);
}

TEST_F(FixtureLevel, APanByCodeRunsLikeATapAndTheReaction) {
    script->panRight();
    EXPECT_EQ(frame->mSceneType, LevelController::onRight);
    EXPECT_EQ(script->pans, 1);
    script->panRight();  // from the outermost part: nothing
    EXPECT_EQ(script->pans, 1);
}

TEST_F(FixtureLevel, SoundsPlayByName) {
    script->sound("door1");
    script->sound("no such sound");
    EXPECT_EQ(played("door1"), 1);
    // The total of one shows that the unknown name left no entry and did not disturb the known
    // one.
    EXPECT_EQ(engine::Audio::played().size(), 1u);
}

TEST_F(FixtureLevel, AWinEndingSetsTheIdAndHoldsTheBlockThroughTheLabel) {
    // The first argument becomes the achievement index and the second the page of the ending's
    // controller.
    script->ending(1, 4);
    EXPECT_EQ(game().currentAchievementIndex, 1);
    EXPECT_EQ(content().m_c1->selectedIndex(), 4);
    world.seconds(1);
    EXPECT_EQ(LevelController::lastVisit().hooks, 1);
    EXPECT_TRUE(LevelController::lastVisit().won);
    EXPECT_TRUE(blocked());
}

}  // namespace
