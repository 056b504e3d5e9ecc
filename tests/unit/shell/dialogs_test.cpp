// Common dialogs, the stamina dialog and effect, and the reward dispatch.
#include <gtest/gtest.h>

#include "UIQuillor/UI_UITiLi.h"
#include "flow_world.h"
#include "shell/screens/ui_uiquestion.h"
#include "ui/transition.h"

using shelltest::FlowTest;
using shelltest::World;

namespace {

// Opens the game's dialogs, presses their buttons through the click events and steps the world
// frame by frame, 60 frames to a second. Messages and yes/no dialogs act at once, but rewards and
// the stamina effect arrive a few frames after the call. Tests of those therefore check that
// nothing has changed yet, step the frames, and check again. The reward dispatch is steered by
// state on the game controller, isTiliReward for stamina and tipsIndex for tips, which a test may
// set itself before callback_Reward.
TEST_F(FlowTest, MessageShowsLocalisedTextsAndClosesOnItsButton) {
    game().showMessage("notice", "ItemsMoreThanFour");
    auto dialog = overlayOf("UIYes");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(textOf(dialog, "lblTitle"), data().getLocalValue("notice"));
    EXPECT_EQ(textOf(dialog, "lblContent"), data().getLocalValue("ItemsMoreThanFour"));
    EXPECT_FALSE(textOf(dialog, "lblContent").empty());
    EXPECT_FLOAT_EQ(dialog->width(), ui::root().width());
    click(dialog, "btnClose");
    EXPECT_FALSE(overlayOf("UIYes"));
    EXPECT_TRUE(dialog->isDisposed());
}

TEST_F(FlowTest, YesNoRunsTheChosenCallbackBeforeTheDialogGoes) {
    for (const char* button : {"btnYes", "btnNo"}) {
        std::string ran;
        bool shownDuringCallback = false;
        auto note = [&](const char* what) {
            // The returned callback copies what, since that parameter is gone once note returns;
            // the strings and flags it writes live until the end of the loop pass.
            return [&, what] {
                ran += what;
                shownDuringCallback = overlayOf("UIYesNo2") != nullptr;
            };
        };
        game().showYNMessage2("notice", "areYouSureToDropIt", note("ok"), note("no"));
        auto dialog = overlayOf("UIYesNo2");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(textOf(dialog, "lblContent"), data().getLocalValue("areYouSureToDropIt"));
        click(dialog, button);
        EXPECT_EQ(ran, std::string(button) == "btnYes" ? "ok" : "no");
        // Recorded inside the callback, because once click returns the dialog is already gone and
        // the order could not be seen.
        EXPECT_TRUE(shownDuringCallback);
        EXPECT_FALSE(overlayOf("UIYesNo2"));
    }
}

struct EffectCase {
    int change;
    const char* shown;  // nullptr: no effect
};

class StaminaEffect : public FlowTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(StaminaEffect, ShowsTheSignedChangeFromFiftyMsForThreeQuartersOfASecond) {
    const auto c = GetParam();
    game().effectTiLi(c.change);
    EXPECT_FALSE(overlayOf("UITiLiEffect"));  // not on the root before 0.05 s
    // Four frames are 0.067 s, just past the 0.05 s delay.
    world.frames(4);
    auto effect = overlayOf("UITiLiEffect");
    // A change of 0 must still show nothing after the delay, and the remaining checks need an
    // effect.
    if (!c.shown) {
        EXPECT_FALSE(effect);
        return;
    }
    ASSERT_TRUE(effect);
    EXPECT_EQ(textOf(effect, "ntili"), c.shown);
    EXPECT_TRUE(effect->getTransition("t1")->playing());
    // 4 + 44 = 48 frames. The effect must outlast 0.8 s, its delay plus three quarters of a
    // second, and be gone by frame 50.
    world.frames(44);  // 0.8 s
    EXPECT_TRUE(overlayOf("UITiLiEffect"));
    world.frames(2);  // 0.833 s
    EXPECT_FALSE(overlayOf("UITiLiEffect"));
    // The local pointer keeps the object alive after it leaves the root, so its disposal can still
    // be asked about.
    EXPECT_TRUE(effect->isDisposed());
}

INSTANTIATE_TEST_SUITE_P(Changes, StaminaEffect,
                         ::testing::Values(EffectCase{10, "+10"}, EffectCase{5, "+5"}, EffectCase{-5, "-5"},
                                           EffectCase{0, nullptr}));

TEST_F(FlowTest, ConfirmedStaminaDialogGivesTenOnceAndClosesItself) {
    // Close to the limit on purpose: 195 + 10 would be 205, but stamina stops at 200.
    Prefs::TiLiNum(195);
    game().ShowTiLINotEnough();
    auto dialog = std::dynamic_pointer_cast<UIQuillor::UI_UITiLi>(onRoot("m_UI_UITiLi"));
    ASSERT_TRUE(dialog);
    dialog->m_btnYes->onClick().call();
    dialog->m_btnYes->onClick().call();  // a second tap before the reward
    // The request flag is already cleared while the stamina itself has not arrived yet.
    EXPECT_FALSE(game().isTiliReward);
    EXPECT_EQ(data().getTiLi(), 195);
    world.frames(2);  // 0.033 s
    EXPECT_EQ(data().getTiLi(), 200);
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_FALSE(onRoot("m_UI_UITiLi"));
    world.frames(60);
    EXPECT_EQ(data().getTiLi(), 200);
    // The effect shows the granted 10, not the 5 that fitted under the limit. As stamina is
    // capped, it is the count of one effect that proves the second tap gave nothing.
    EXPECT_EQ(game().lastTiLiEffect, 10);
    EXPECT_EQ(game().tiliEffectsShown, 1);
}

TEST_F(FlowTest, TheRewardClosesTheDialogThatWasConfirmedNotTheFirstOfThatName) {
    Prefs::TiLiNum(50);
    game().ShowTiLINotEnough();
    game().ShowTiLINotEnough();
    // Without a reference in the declaration this is a copy of the child list, so later changes to
    // the root do not disturb the search.
    auto dialogs = ui::root().children();
    ASSERT_EQ(countOf("UITiLi"), 2);
    auto first = std::dynamic_pointer_cast<UIQuillor::UI_UITiLi>(overlayOf("UITiLi"));
    std::shared_ptr<UIQuillor::UI_UITiLi> second;
    for (auto& c : dialogs)
        if (c->packageItemName() == "UITiLi" && c != first) second = std::dynamic_pointer_cast<UIQuillor::UI_UITiLi>(c);
    ASSERT_TRUE(first && second);
    // Confirms the later dialog, which a search by name would not find first.
    second->m_btnYes->onClick().call();
    world.frames(2);
    EXPECT_TRUE(second->isDisposed());
    EXPECT_FALSE(first->isDisposed());
    EXPECT_EQ(data().getTiLi(), 60);
}

TEST_F(FlowTest, TheRewardLeavesTheOtherStaminaDialogWhenTheConfirmedOneIsAlreadyGone) {
    Prefs::TiLiNum(50);
    game().ShowTiLINotEnough();
    // Weak pointers throughout: a strong one held by the test would keep the closed dialog alive,
    // and the case of a freed dialog would never occur.
    std::weak_ptr<UIQuillor::UI_UITiLi> first = std::dynamic_pointer_cast<UIQuillor::UI_UITiLi>(overlayOf("UITiLi"));
    game().ShowTiLINotEnough();
    std::weak_ptr<UIQuillor::UI_UITiLi> second;
    for (auto& c : ui::root().children())
        if (c->packageItemName() == "UITiLi" && c != first.lock())
            second = std::dynamic_pointer_cast<UIQuillor::UI_UITiLi>(c);
    ASSERT_FALSE(first.expired());
    ASSERT_FALSE(second.expired());
    second.lock()->m_btnYes->onClick().call();
    // Closed and freed before the reward arrives.
    GameController::closeOverlay(second.lock());
    // Proves that the confirmed dialog is really freed, not merely removed from the root, before
    // the reward frames run.
    ASSERT_TRUE(second.expired());
    world.frames(2);
    EXPECT_EQ(data().getTiLi(), 60);
    ASSERT_FALSE(first.expired());
    EXPECT_FALSE(first.lock()->isDisposed());
    EXPECT_EQ(countOf("UITiLi"), 1);
}

TEST_F(FlowTest, NoOnTheStaminaDialogOnlyClosesIt) {
    Prefs::TiLiNum(80);
    game().ShowTiLINotEnough();
    auto dialog = std::dynamic_pointer_cast<UIQuillor::UI_UITiLi>(onRoot("m_UI_UITiLi"));
    ASSERT_TRUE(dialog);
    dialog->m_btnNo->onClick().call();
    // Ten frames are well past the two after which a reward would have arrived.
    world.frames(10);
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_EQ(data().getTiLi(), 80);
}

TEST_F(FlowTest, StaminaRewardWithTheDialogGoneStillGrantsAndDoesNotCrash) {
    Prefs::TiLiNum(20);
    game().isTiliReward = true;
    // Calls the dispatch directly with no dialog ever opened; the grant must not depend on one: 20
    // + 10 = 30.
    game().callback_Reward();
    world.frames(2);
    EXPECT_EQ(data().getTiLi(), 30);
}

// Tips: the state advances in order, the text comes with the lower-cased key.
struct TipCase {
    int stateBefore;
    int tip;
    // The larger of stateBefore and tip: from 2, showing tip 1 again leaves 2, so progress never
    // goes back.
    int stateAfter;
};

class TipReward : public FlowTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipReward, StoresTheStateShowsTheTipAndRefreshesTheQuestionDialog) {
    const auto c = GetParam();
    enterScene("Level_BingXiangCangGou");
    data().setLevelTipsState("BingXiangCangGou", c.stateBefore);
    auto question = UIQuillor::UI_UIQuestion::CreateInstance();
    ASSERT_TRUE(question);
    question->setName("UI_UIQuestion");
    question->Init();
    GameController::addOverlay(question);
    game().tipsIndex = c.tip;
    game().callback_Reward();
    // The new state is not stored by the call itself, only in the frames that follow.
    EXPECT_EQ(data().getLevelTipsState("BingXiangCangGou"), c.stateBefore);
    world.frames(2);
    EXPECT_EQ(data().getLevelTipsState("BingXiangCangGou"), c.stateAfter);
    auto tip = overlayOf("UIYes");
    ASSERT_TRUE(tip);
    EXPECT_EQ(textOf(tip, "lblContent"), data().getLevelTip("bingxiangcanggou", c.tip));
    EXPECT_FALSE(textOf(tip, "lblContent").empty());
    // The button for the second tip opens up once the first tip is unlocked, that is from state 1.
    EXPECT_EQ(question->m_btnTip02->touchable(), c.stateAfter >= 1);
    // Comparing two booleans checks both directions: the unlocked label must appear from state 1
    // and must be absent below it.
    EXPECT_EQ(question->m_n43->text() == "已解锁", c.stateAfter >= 1);
    EXPECT_EQ(question->m_n46->text() == "已解锁", c.stateAfter >= 2);
}

INSTANTIATE_TEST_SUITE_P(States, TipReward,
                         ::testing::Values(TipCase{0, 1, 1}, TipCase{1, 1, 1}, TipCase{1, 2, 2}, TipCase{2, 1, 2},
                                           TipCase{2, 2, 2}));

TEST_F(FlowTest, TipRewardWithTheQuestionDialogGoneOnlyShowsTheTip) {
    enterScene("Level_Bird");
    game().tipsIndex = 1;
    // No question dialog is open here, so the refresh has no target, yet the state and the tip
    // must still come through.
    game().callback_Reward();
    world.frames(2);
    EXPECT_EQ(data().getLevelTipsState("Bird"), 1);
    EXPECT_TRUE(overlayOf("UIYes"));
}

TEST_F(FlowTest, TipsOutsideALevelAreLoggedAndShowNothing) {
    enterScene("Main");
    game().showTips(1);
    EXPECT_FALSE(overlayOf("UIYes"));
    EXPECT_TRUE(World::logged("showTips: the scene \"Main\" is not a level"));
}

TEST_F(FlowTest, TipThreeOnlyLogs) {
    enterScene("Level_Bird");
    game().showTips(3);
    EXPECT_FALSE(overlayOf("UIYes"));
    EXPECT_TRUE(World::logged("错误 去掉了 视频显示"));
    // The state stays 0, so an unsupported tip number unlocks nothing.
    EXPECT_EQ(data().getLevelTipsState("Bird"), 0);
}

TEST_F(FlowTest, TipStateUsesTheKeyAsTheSceneWritesItAndTheTextTheLowerCasedOne) {
    // The key is the part after the underscore, so this scene counts as a level without the usual
    // prefix. State is kept under "Key", while the tip text is looked up under "key".
    enterScene("X_Key");
    data().setLevelTipsState("Key", 0);
    game().showTips(1);
    EXPECT_EQ(data().getLevelTipsState("Key"), 1);
    EXPECT_TRUE(overlayOf("UIYes"));
}

}  // namespace
