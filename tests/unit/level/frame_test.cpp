// The level frame: start, pans, story pages and the input block.
#include <gtest/gtest.h>

#include "fixture_level.h"
#include "ui/button.h"

using leveltest::FixtureLevel;
using leveltest::LevelTest;

namespace {

TEST_F(FixtureLevel, StartsInTheMiddlePartAtOnceWithTheBlockHidden) {
    EXPECT_TRUE(view().onRoot());
    EXPECT_EQ(view().m_sceneChange->selectedIndex(), 1);
    // The content shifts 1280 to the left per page, so page 1 sits at -1280. SetUp has run a
    // single frame, so a tween would still be under way here.
    EXPECT_FLOAT_EQ(content().x(), -1280);  // no tween
    EXPECT_EQ(frame->mSceneType, LevelController::onMiddle);
    // Reads MiddleToLeft before any pan, so this value alone does not show that a pan took place.
    EXPECT_EQ(frame->mSceneChangeType, LevelController::MiddleToLeft);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(content().m_c1->selectedIndex(), 0);
    EXPECT_TRUE(hud().m_BtnLeft->visible());
    EXPECT_TRUE(hud().m_BtnRight->visible());
    EXPECT_EQ(script->mStoryState, FixtureStoryState::init);
}

// One row: the pans to fire from the middle part, then the state expected once the last has
// settled.
struct PanCase {
    const char* pans;  // L or R, fired by code
    int page;
    LevelController::SceneType part;
    LevelController::SceneChangeType last;
    bool left, right;
    // Counts pans that really happened: "LL" gives 1, because the second L finds the left part
    // already shown.
    int reactions;
};

class Pans : public FixtureLevel, public ::testing::WithParamInterface<PanCase> {};

TEST_P(Pans, FollowTheTable) {
    const auto& c = GetParam();
    // The clicks are fired by code, past hit-testing, so a hidden button fires too and the frame
    // itself must refuse a pan beyond the end. "RLLR" goes from page 1 to 2, 1, 0 and back to 1:
    // four real pans, the last one LeftToMiddle.
    for (const char* p = c.pans; *p; ++p) {
        (*p == 'L' ? hud().m_BtnLeft : hud().m_BtnRight)->onClick().call();
        // Gives the content time to come to rest, since its final x is compared below.
        world.seconds(0.4);
    }
    EXPECT_EQ(view().m_sceneChange->selectedIndex(), c.page);
    EXPECT_EQ(frame->mSceneType, c.part);
    EXPECT_EQ(frame->mSceneChangeType, c.last);
    EXPECT_EQ(hud().m_BtnLeft->visible(), c.left);
    EXPECT_EQ(hud().m_BtnRight->visible(), c.right);
    EXPECT_EQ(script->pans, c.reactions);
    // Pages 0, 1 and 2 put the content at 0, -1280 and -2560.
    EXPECT_FLOAT_EQ(content().x(), -1280.0f * static_cast<float>(c.page));
}

using L = LevelController;
INSTANTIATE_TEST_SUITE_P(
    Table, Pans,
    ::testing::Values(PanCase{"L", 0, L::onLeft, L::MiddleToLeft, false, true, 1},
                      PanCase{"LL", 0, L::onLeft, L::MiddleToLeft, false, true, 1},  // the second does nothing
                      PanCase{"LR", 1, L::onMiddle, L::LeftToMiddle, true, true, 2},
                      PanCase{"R", 2, L::onRight, L::MiddleToRight, true, false, 1},
                      PanCase{"RR", 2, L::onRight, L::MiddleToRight, true, false, 1},
                      PanCase{"RL", 1, L::onMiddle, L::RightToMiddle, true, true, 2},
                      PanCase{"RLLR", 1, L::onMiddle, L::LeftToMiddle, true, true, 4}));

// No frame runs between the click and the checks, so the new fields, the reaction and the button
// change must all happen inside the one call, in that order.
TEST_F(FixtureLevel, ThePanReactionSeesTheNewFieldsAndTheButtonsChangeAfterIt) {
    LevelController::SceneType seenPart{};
    bool leftShownDuring = false;
    // Holds references to this test's locals, so it must be taken off the frame before the body
    // ends.
    frame->onSceneChanged = [&] {
        seenPart = frame->mSceneType;
        leftShownDuring = hud().m_BtnLeft->visible();
    };
    hud().m_BtnLeft->onClick().call();
    EXPECT_EQ(seenPart, LevelController::onLeft);
    // A reaction that reads the buttons sees them as they were before the pan.
    EXPECT_TRUE(leftShownDuring);
    EXPECT_FALSE(hud().m_BtnLeft->visible());
    frame->onSceneChanged = nullptr;  // unset: the pan goes on without it
    hud().m_BtnRight->onClick().call();
    EXPECT_EQ(frame->mSceneType, LevelController::onMiddle);
}

TEST_F(FixtureLevel, APanTapIsSwallowedByTheBlock) {
    frame->lockLevel();
    // Goes through hit-testing, so the block lies in the way; onClick().call() would get past it.
    tap(*hud().m_BtnRight);
    EXPECT_EQ(frame->mSceneType, LevelController::onMiddle);
    frame->unlockLevel();
    tap(*hud().m_BtnRight);
    EXPECT_EQ(frame->mSceneType, LevelController::onRight);
}

// playStoryIndex timing: calls at given times, then the mark and the block sampled.
struct StoryCall {
    // Seconds from the start of the loop. Calls and samples must each be listed in rising time,
    // because the test only moves forward through them.
    double at;
    int page;  // -1: the form without a page
    // True keeps the block up after the half second; false lets it go together with the mark.
    bool needLock;
};
// What must hold at one moment, read after the calls due at that moment and before the next frame.
struct Sample {
    double at;
    bool mark;
    bool block;
};
struct StoryCase {
    const char* name;
    std::vector<StoryCall> calls;
    std::vector<Sample> samples;
};

class StoryTiming : public FixtureLevel, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryTiming, MarkAndBlockFollowEachCallsOwnHalfSecond) {
    const auto& c = GetParam();
    std::size_t call = 0, sample = 0;
    // Runs from 0 to 2.0 s in steps of 1/60 s. A sample set later than that would be passed over
    // without a failure.
    for (int f = 0; f <= 120; ++f) {
        const double now = f / 60.0;
        // The small margin keeps rounding from pushing a call to the next frame: 0.3 s belongs to
        // step 18.
        while (call < c.calls.size() && c.calls[call].at <= now + 1e-9) {
            auto& k = c.calls[call++];
            if (k.page < 0)
                frame->playStoryIndex();
            else
                frame->playStoryIndex(k.page, content().m_c1, k.needLock);
        }
        while (sample < c.samples.size() && c.samples[sample].at <= now + 1e-9) {
            auto& s = c.samples[sample++];
            EXPECT_EQ(frame->isObj1AndObj2HaveEvent, s.mark) << c.name << " mark at " << s.at;
            EXPECT_EQ(blocked(), s.block) << c.name << " block at " << s.at;
        }
        // Comes after the checks, so a sample at 0 shows what the call does at once, before any
        // frame.
        world.frame();
    }
}

// Samples at 0.45 and 0.55 s sit on either side of the half second. In the last row the call at 0
// has its release due at 0.5 s, and the hold asked for at 0.3 s does not cancel it, so the block
// is gone at 0.55 s and does not come back. In the row with two calls the first one's task clears
// the mark at 0.5 s, though the second call is only 0.2 s old.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryTiming,
    ::testing::Values(
        StoryCase{"no page never blocks", {{0, -1, false}}, {{0, true, false}, {0.45, true, false}, {0.55, false, false}}},
        StoryCase{"page, released", {{0, 2, false}}, {{0, true, true}, {0.45, true, true}, {0.55, false, false}}},
        StoryCase{"page, held", {{0, 3, true}}, {{0.55, false, true}, {1.5, false, true}}},
        StoryCase{"two calls 0.3 s apart",
                  {{0, -1, false}, {0.3, -1, false}},
                  {{0.45, true, false}, {0.55, false, false}, {0.75, false, false}}},
        StoryCase{"a release before a hold wins",
                  {{0, 1, false}, {0.3, 3, true}},
                  {{0.4, true, true}, {0.55, false, false}, {1.0, false, false}}}));

TEST_F(FixtureLevel, TheSecondCallClearsTheMarkAgainAtItsOwnHalfSecond) {
    frame->playStoryIndex();
    world.seconds(0.3);
    frame->playStoryIndex();
    // Reaches 0.55 s: past the first call's half second but short of the second's, due at 0.8 s.
    world.seconds(0.25);
    EXPECT_FALSE(frame->isObj1AndObj2HaveEvent);  // the first call's task
    frame->isObj1AndObj2HaveEvent = true;         // as a level writes it directly
    world.seconds(0.3);
    EXPECT_FALSE(frame->isObj1AndObj2HaveEvent);  // the second's, at 0.8 s
}

TEST_F(FixtureLevel, AStoryPageShowsAtOnceAndAHeldBlockStaysUntilUnlocked) {
    frame->playStoryIndex(3, content().m_c1, true);
    EXPECT_EQ(content().m_c1->selectedIndex(), 3);
    // Twice the half second, so a release set by the call would have come by now.
    world.seconds(1);
    tap(*hud().m_BtnLeft);
    EXPECT_EQ(frame->mSceneType, LevelController::onMiddle);
    frame->unlockLevel();
    tap(*hud().m_BtnLeft);
    EXPECT_EQ(frame->mSceneType, LevelController::onLeft);
}

TEST_F(FixtureLevel, NothingActsOnADisposedView) {
    // Leaves a release due at 0.5 s, so the view is disposed while that task is still waiting.
    frame->playStoryIndex(2, content().m_c1, false);
    frame->DisposeCurrentLevel();
    EXPECT_TRUE(view().isDisposed());
    EXPECT_FALSE(view().onRoot());
    world.seconds(0.6);  // the pending release finds the view gone
    frame->lockLevel();
    frame->unlockLevel();
    hud().m_BtnLeft->onClick().call();
    EXPECT_EQ(frame->mSceneType, LevelController::onMiddle);
    frame->playStoryIndex(1, content().m_c1, true);
    // Page 2 dates from the call before the disposal; the later call for page 1 changed nothing.
    EXPECT_EQ(content().m_c1->selectedIndex(), 2);
}

TEST_F(FixtureLevel, EndingLabelsReachTheFrameWithTheEndingId) {
    // The first argument is the ending id, the second the story page to show.
    script->ending(-1, 3);
    EXPECT_EQ(game().currentAchievementIndex, -1);
    EXPECT_TRUE(blocked());
    // Stops at 0.7 s, just before the label; the next wait reaches 0.9 s, just past it.
    world.seconds(0.7);
    EXPECT_EQ(LevelController::lastVisit().hooks, 0);
    world.seconds(0.2);  // the label at 0.8 s
    EXPECT_EQ(LevelController::lastVisit().hooks, 1);
    EXPECT_FALSE(LevelController::lastVisit().won);
    EXPECT_EQ(LevelController::lastVisit().achievementIndex, -1);
    EXPECT_TRUE(blocked());
}

}  // namespace

namespace {

// A level script's start step that locks and pans: the frame's own start
// step, which unlocks and shows the middle part, must not undo it.
struct LockAndPanAtStart : engine::Component {
    void onStart() override {
        auto* frame = object().get<LevelController>();
        frame->lockLevel();
        // Fired by code, because the block put up on the line before would swallow a touch.
        frame->m_UI->m_BtnRight->onClick().call();
    }
};

// Built on LevelTest, as FixtureLevel's SetUp would already have loaded a scene without the extra
// component.
TEST_F(LevelTest, TheFramesStartStepRunsBeforeTheLevelScripts) {
    engine::Runtime::get().registerComponent<LevelFixture>("LevelFixture");
    engine::Runtime::get().registerComponent<LockAndPanAtStart>("LockAndPanAtStart");
    world.load({{"name", "Level_Fixture"},
                {"objects", {{{"name", "Level"},
                              {"components", {{{"type", "LevelController"}}, {{"type", "LevelFixture"}},
                                              {{"type", "LockAndPanAtStart"}}}}}}}});
    world.frame();
    auto* frame = engine::findFirst<LevelController>();
    ASSERT_TRUE(frame);
    // If the frame started last, the block would be hidden again and the page back at 1.
    EXPECT_TRUE(frame->m_block->visible());
    EXPECT_EQ(frame->mSceneType, LevelController::onRight);
    EXPECT_EQ(frame->m_sceneChange->selectedIndex(), 2);
}

}  // namespace
