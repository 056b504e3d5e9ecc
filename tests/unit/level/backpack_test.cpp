// The backpack: pick-up with its flight, drag with the agent, hover, drop,
// return, the trash, and what happens around a drag that is interrupted.
#include <climits>

#include <gtest/gtest.h>

#include "UIQuillor/UI_UIYes.h"
#include "UIQuillor/UI_UIYesNo2.h"
#include "fixture_level.h"
#include "level/const_value_manager.h"
#include "level/props/ui_comptrash.h"
#include "shell/scene_change.h"
#include "ui/transition.h"

using leveltest::FixtureLevel;
using leveltest::Names;

namespace {

// Root children that fly above everything (pick-up, return and trash icons).
int flyingIcons() {
    int n = 0;
    // Each match adds 1. The child named DragAndDropManager is left out, so a drag under way does
    // not count as a flight.
    for (auto& c : ui::root().children()) n += c->sortingOrder() == INT_MAX && c->name() != "DragAndDropManager";
    return n;
}

// Gives the first match in child order, or null when nothing flies, so callers check it before
// use. With two icons in the air it does not tell which item it found.
std::shared_ptr<ui::Object> flyingIcon() {
    for (auto& c : ui::root().children())
        if (c->sortingOrder() == INT_MAX && c->name() != "DragAndDropManager") return c;
    return nullptr;
}

TEST_F(FixtureLevel, APickUpFliesAnIconToAHiddenSlotThatShowsOnLanding) {
    auto ball = content().m_ball1;
    tap(*ball);
    EXPECT_TRUE(ball->isDisposed());
    // A trailing question mark stands for a slot that is taken but still hidden. The item has its
    // place from the tap on, before the icon lands.
    EXPECT_EQ(backpack(), (Names{"ball1?"}));
    EXPECT_EQ(played("itemClicked"), 1);
    EXPECT_TRUE(shelltest::World::logged("onClickedball1"));
    auto icon = flyingIcon();
    ASSERT_TRUE(icon);
    // An icon that took touches would catch the taps meant for what lies under it.
    EXPECT_FALSE(icon->touchable());
    EXPECT_EQ(icon->packageItemName(), "FixtureBall");
    // The flight takes 0.5 s: at 0.45 s the slot is still hidden, and at 0.55 s it shows and the
    // icon is gone.
    world.seconds(0.45);
    EXPECT_EQ(backpack(), (Names{"ball1?"}));
    world.seconds(0.1);
    EXPECT_EQ(backpack(), (Names{"ball1"}));
    EXPECT_TRUE(icon->isDisposed());
    EXPECT_EQ(flyingIcons(), 0);
    EXPECT_TRUE(bag().childAt(0)->draggable());
}

TEST_F(FixtureLevel, ASecondPickUpInFlightLandsInTheNextSlot) {
    tap(*content().m_ball1);
    tap(*content().m_ball2);
    // The hidden slot of the first item counts as taken, so the second does not land on top of it.
    EXPECT_EQ(backpack(), (Names{"ball1?", "ball2?"}));
    // The HUD's backpack has fixed slots: the second starts one slot and a gap on.
    EXPECT_FLOAT_EQ(bag().childAt(1)->x(), bag().slotSize().x + bag().columnGap());
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball1", "ball2"}));
}

// An object's box on the root, upright.
ui::Rect boxOnRoot(const ui::Object& o) {
    // Two opposite corners are enough. Taking the smaller coordinate and the absolute difference
    // gives a box with positive sides even if the way to the root flips an axis.
    const ui::Vec2 a = o.localToRoot({0, 0}), b = o.localToRoot({o.width(), o.height()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST_F(FixtureLevel, FourItemsOfAnySizeShowWholeInTheBackpackClearOfTheTrash) {
    pick(*content().m_ball1);
    pick(*content().m_bone1);
    pick(*content().m_ball2);
    // A big item (200 x 200) in the fourth slot, as some levels have.
    auto big = ui::create("UIQuillor", "FixtureBox");
    ASSERT_TRUE(big);
    // Put in by hand, without a pick-up, so the size has to be fitted by the backpack itself.
    bag().addChild(big);
    const ui::Rect list = boxOnRoot(bag()), trash = boxOnRoot(*hud().m_comTrash);
    for (int i = 0; i < bag().numChildren(); ++i) {
        SCOPED_TRACE(i);
        const ui::Rect r = boxOnRoot(*bag().childAt(i));
        EXPECT_GE(r.x, list.x - 0.01f);
        EXPECT_GE(r.y, list.y - 0.01f);
        EXPECT_LE(r.right(), list.right() + 0.01f);
        EXPECT_LE(r.bottom(), list.bottom() + 0.01f);
        EXPECT_LE(r.right(), trash.x);
        // The longer side is brought to 100, so the 200 x 200 box is shown at half size.
        EXPECT_NEAR(std::max(r.width, r.height), 100, 0.01);  // fitted to its slot, small or big
    }
}

TEST_F(FixtureLevel, AFifthPickUpShowsTheMessageAndLeavesTheItem) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    pick(*content().m_ball3);
    script->panRight();
    world.seconds(0.4);
    pick(*content().m_bone2);
    script->panLeft();
    // The view was one step to the right, so two steps are needed to get to the left of where it
    // began.
    script->panLeft();
    world.seconds(0.4);
    // The four pick-ups before have played this sound too. Clearing the record makes a count of 0
    // mean that the fifth was refused.
    engine::Audio::clearPlayed();
    auto bone = content().m_bone1;
    tap(*bone);
    EXPECT_FALSE(bone->isDisposed());
    EXPECT_EQ(played("itemClicked"), 0);
    EXPECT_EQ(flyingIcons(), 0);
    EXPECT_EQ(backpack(), (Names{"ball1", "ball2", "ball3", "bone2"}));
    auto message = overlayOf("UIYes");
    ASSERT_TRUE(message);
    EXPECT_EQ(textOf(message, "lblContent"), data().getLocalValue("ItemsMoreThanFour"));
    // Calling the handler directly goes past the touch handling, where the open message could have
    // caught the tap. A second message on top of the first shows that the handler itself refuses.
    bone->onClick().call();  // an auto-pick is refused the same way
    EXPECT_FALSE(bone->isDisposed());
    EXPECT_EQ(countOf("UIYes"), 2);
}

TEST_F(FixtureLevel, ADropOnTheGroundFliesTheItemBackToTheEndFromTheFinger) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    dragFromSlot(0, ground());
    ui::root().pointerUp(0, ground());
    // ball1 left slot 0 when its drag began, so ball2 moved up. The return takes a new slot at the
    // end and not the old one.
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1?"}));
    auto icon = flyingIcon();
    ASSERT_TRUE(icon);
    // Half the size is added because the position is the icon's corner, while the finger holds its
    // middle.
    EXPECT_NEAR(icon->x() + icon->width() / 2, ground().x, 1);
    EXPECT_NEAR(icon->y() + icon->height() / 2, ground().y, 1);
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1"}));
    EXPECT_FALSE(frame->bDragEndFlag);
    // The record of the last dragged item outlives the return; just the drag's end flag is taken
    // back.
    EXPECT_EQ(ConstValueManager::inst().clickItem2DataNameString, "ball1");
    EXPECT_EQ(ConstValueManager::inst().clickItem2DataTypeString, "FixtureBall");
}

TEST_F(FixtureLevel, TheDragAgentShowsTheItemUnderTheFingerAndTakesNoTouch) {
    pick(*content().m_ball1);
    dragFromSlot(0, ground());
    auto& agent = *DragAndDropManager::inst().dragAgent();
    EXPECT_TRUE(agent.onRoot());
    // The agent lies right under the finger. If it took touches, it would be hit in place of the
    // target below it.
    EXPECT_FALSE(agent.touchable());
    EXPECT_EQ(agent.url(), "ui://nttwkbgrfixbal01");
    EXPECT_NEAR(agent.x(), ground().x, 1);
    // The item leaves the list when the drag begins, not when it is dropped. Each way a drag can
    // end must therefore either use the item up or bring it back.
    EXPECT_TRUE(backpack().empty());
    release();
    EXPECT_FALSE(agent.onRoot());
}

TEST_F(FixtureLevel, HoveredTargetsLoopUntilTheFingerIsOverNoTarget) {
    pick(*content().m_ball1);
    auto box = content().m_box;
    auto trash = hud().m_comTrash;
    dragFromSlot(0, centre(*box));
    EXPECT_TRUE(box->m_selected->playing());
    ui::root().pointerMove(0, centre(*trash));  // straight to the next target
    world.frame();
    // Going straight from one target to the next stops nothing, so both loop at once. Both stop
    // with the first move that finds no target under the finger.
    EXPECT_TRUE(box->m_selected->playing());
    EXPECT_TRUE(trash->m_selected->playing());
    ui::root().pointerMove(0, ground());
    world.frame();
    EXPECT_FALSE(box->m_selected->playing());
    EXPECT_FALSE(trash->m_selected->playing());
    release();
}

TEST_F(FixtureLevel, AnAcceptedDropIsConsumedAndOpensTheStoryPage) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    dropFromSlot(0, centre(*content().m_box));
    EXPECT_EQ(backpack(), (Names{"ball2"}));
    EXPECT_EQ(content().m_c1->selectedIndex(), 1);
    // Input is blocked while the story page opens. A drop tried before the block ends would not
    // get through, so the test waits 0.6 s.
    EXPECT_TRUE(blocked());
    EXPECT_FALSE(content().m_box->m_selected->playing());
    // A consumed item has nothing to fly back, and the backpack stays at ball2 after the wait as
    // well.
    EXPECT_EQ(flyingIcons(), 0);
    world.seconds(0.6);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(backpack(), (Names{"ball2"}));
    EXPECT_EQ(script->mStoryState, FixtureStoryState::boxfull);
    EXPECT_EQ(played("dog2"), 0);
    world.seconds(0.5);  // the level's delayed step, 1 s after the drop
    EXPECT_EQ(played("dog2"), 1);
    dropFromSlot(0, centre(*content().m_box));  // the next drag is handled again
    EXPECT_TRUE(backpack().empty());
    EXPECT_EQ(played("door1"), 1);
}

TEST_F(FixtureLevel, ADropThatMeansNothingReturnsTheItem) {
    script->panLeft();
    world.seconds(0.4);
    pick(*content().m_bone1);
    script->panRight();
    world.seconds(0.4);
    dropFromSlot(0, centre(*content().m_box));  // the box takes balls only
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"bone1"}));
    // An accepted ball sets this index to 1, so 0 shows that no story page was opened.
    EXPECT_EQ(content().m_c1->selectedIndex(), 0);
}

TEST_F(FixtureLevel, APropWithoutCallbackStillLightsUpAndTheItemReturns) {
    script->panLeft();
    world.seconds(0.4);
    pick(*content().m_bone1);
    auto chair = content().m_chair;
    dragFromSlot(0, centre(*chair));
    // Lighting up does not depend on a callback being there, so a lit target is no promise that
    // the drop will be taken.
    EXPECT_TRUE(chair->m_selected->playing());
    release();
    EXPECT_FALSE(chair->m_selected->playing());
    EXPECT_EQ(backpack(), (Names{"bone1?"}));
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"bone1"}));
}

TEST_F(FixtureLevel, TheTrashAsksAndNoBringsTheItemBackToTheEnd) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    dropFromSlot(0, centre(*hud().m_comTrash));
    // While the question is open the item is in no slot, and the icon at the trash is all that
    // stands for it.
    EXPECT_EQ(backpack(), (Names{"ball2"}));
    auto dialog = std::dynamic_pointer_cast<UIQuillor::UI_UIYesNo2>(overlayOf("UIYesNo2"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_lblContent->text(), data().getLocalValue("areYouSureToDropIt"));
    auto icon = flyingIcon();
    ASSERT_TRUE(icon);
    EXPECT_GT(ui::root().childIndex(*icon), -1);
    EXPECT_TRUE(shelltest::World::logged("ball1 comTrash"));
    world.seconds(1);  // the icon waits for the answer
    EXPECT_FALSE(icon->isDisposed());
    tap(*dialog->m_btnNo);
    // The answer starts a normal return: a hidden slot at the end, which shows when the icon
    // lands.
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1?"}));
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1"}));
    EXPECT_TRUE(icon->isDisposed());
    dropFromSlot(1, ground());  // the item came back draggable
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1"}));
}

TEST_F(FixtureLevel, TheTrashYesDiscardsTheItem) {
    pick(*content().m_ball1);
    dropFromSlot(0, centre(*hud().m_comTrash));
    auto dialog = std::dynamic_pointer_cast<UIQuillor::UI_UIYesNo2>(overlayOf("UIYesNo2"));
    ASSERT_TRUE(dialog);
    tap(*dialog->m_btnYes);
    // Twice the time of a flight, so a return started by mistake would have landed and shown up in
    // the backpack.
    world.seconds(1);
    EXPECT_TRUE(backpack().empty());
    EXPECT_EQ(flyingIcons(), 0);
}

// An item nothing accepts is never lost, whatever happened just before.
TEST_F(FixtureLevel, ADropRightAfterAReturnIsReturnedToo) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    dropFromSlot(0, ground());  // ball1 flies back for 0.5 s
    // Dropping ball1 left ball2 in slot 0 and ball1 hidden behind it, so slot 0 is now ball2. Its
    // own return goes behind ball1, which gives ball1, ball2 after both have landed.
    dropFromSlot(0, ground());  // ball2, while it flies
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball1", "ball2"}));
}

TEST_F(FixtureLevel, ADropRightAfterAnAcceptedDropIsReturned) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    pick(*content().m_ball3);
    dropFromSlot(0, centre(*content().m_box));  // opens page 1 under the block
    world.seconds(0.6);
    dropFromSlot(0, centre(*content().m_box));  // accepted without a page: the mark stays 0.5 s
    // The mark left by the accepted drop is still set when ball3 is dropped on the ground. It must
    // not be taken for ball3's own result, or the item would be gone with nothing having accepted
    // it.
    EXPECT_TRUE(frame->isObj1AndObj2HaveEvent);
    dropFromSlot(0, ground());
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball3"}));
}

TEST_F(FixtureLevel, ARefusedDragStartLeavesTheItemAndTheRecord) {
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    dragFromSlot(0, ground());  // ball1 is dragged
    auto ball2 = bag().childAt(0);
    ASSERT_EQ(ball2->name(), "ball2");
    // The agent can carry one item at a time. The refused start must change neither the slot nor
    // the record, which still names the item under the finger.
    ball2->onDragStart().call();  // a second start while the agent is out
    EXPECT_FALSE(ball2->isDisposed());
    EXPECT_EQ(backpack(), (Names{"ball2"}));
    EXPECT_EQ(ConstValueManager::inst().clickItem2DataNameString, "ball1");
    release();
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1"}));
}

TEST_F(FixtureLevel, ATargetRetiredDuringTheHoverIsDroppedFromTheList) {
    pick(*content().m_ball1);
    auto box = content().m_box;
    dragFromSlot(0, centre(*box));
    ASSERT_EQ(frame->m_lastObjs.size(), 1u);
    // The list of hovered targets still holds the box at this point. The next move has to cope
    // with a disposed entry and take it out.
    box->dispose();
    ui::root().pointerMove(0, ground());
    world.frame();
    EXPECT_TRUE(frame->m_lastObjs.empty());
    release();
    world.seconds(0.6);
    EXPECT_EQ(backpack(), (Names{"ball1"}));
}

TEST_F(FixtureLevel, TheDragResetMidDragLeavesNoAgentAndTheNextManagerIsFresh) {
    pick(*content().m_ball1);
    dragFromSlot(0, ground());
    // Holding the old agent keeps it readable after its manager is gone. It also keeps its memory
    // in use, so the new agent cannot turn up at the same address in the comparison below.
    auto agent = DragAndDropManager::inst().dragAgent();
    shell::runSceneChangeHooks();
    // current() just looks, while inst() makes a new manager when there is none, so the check has
    // to use the former.
    EXPECT_EQ(DragAndDropManager::current(), nullptr);
    EXPECT_TRUE(agent->isDisposed());
    EXPECT_FALSE(agent->onRoot());
    // The finger is lifted with no manager left, and that must start no return.
    release();
    world.seconds(0.6);
    EXPECT_TRUE(backpack().empty());  // no return into the level being left
    auto& fresh = *DragAndDropManager::inst().dragAgent();
    EXPECT_NE(&fresh, agent.get());
    // Handlers that the level had added to the old agent must not come along to the new one, or a
    // drag in the next level would call into the one that was left.
    EXPECT_EQ(fresh.onDragEnd().size(), 1u);  // only the manager's own
    EXPECT_EQ(fresh.onDragMove().size(), 0u);
}

TEST_F(FixtureLevel, LeavingTheLevelDuringAFlightLeavesNoIconBehind) {
    tap(*content().m_ball1);
    frame->DisposeCurrentLevel();
    // The wait goes past the moment of landing, so a landing step that still ran after the level
    // was left would show here.
    world.seconds(0.6);
    EXPECT_EQ(flyingIcons(), 0);
}

TEST_F(FixtureLevel, APickUpAfterTheViewIsGoneRegistersNothing) {
    // This keeps the ball itself alive after the level is disposed, so it can still be named as
    // the sender below.
    auto ball = content().m_ball1;
    frame->DisposeCurrentLevel();
    DragAndDropManager::setInst(nullptr);
    // The event is made by hand, since no touch can reach an item whose view is gone.
    ui::EventContext e;
    e.sender = ball.get();
    script->m_OnClickedCanPickedUp(e);  // a level's late auto-pick
    EXPECT_EQ(DragAndDropManager::current(), nullptr);
    EXPECT_EQ(played("itemClicked"), 0);
}

TEST_F(FixtureLevel, AWinningDropEndsTheLevelThroughItsHook) {
    script->panRight();
    world.seconds(0.4);
    pick(*content().m_bone2);
    dropFromSlot(0, centre(*content().m_dog));
    EXPECT_EQ(content().m_c1->selectedIndex(), 4);
    EXPECT_EQ(game().currentAchievementIndex, 1);
    world.seconds(1);
    // Exactly one call: the delayed steps of a won level must not end it a second time.
    EXPECT_EQ(LevelController::lastVisit().hooks, 1);
    EXPECT_TRUE(LevelController::lastVisit().won);
    // After an ordinary accepted drop the block is gone within 0.6 s. Here it is still on after 1
    // s, so nothing more can be done in a level that is over.
    EXPECT_TRUE(blocked());
    EXPECT_TRUE(backpack().empty());
}

}  // namespace
