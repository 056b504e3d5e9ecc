// Clickable props in the test level, on the real backpack.
#include "UIQuillor/UI_bingxiangdown.h"
#include "UIQuillor/UI_bingxiangup.h"
#include "fixture_level.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "ui/transition.h"

using leveltest::FixtureLevel;
using leveltest::Names;

namespace {

// The apple's own tap makes it pickable and picks it up at once by firing its
// click again.
struct AppleOnTheBackpack : FixtureLevel {
    std::shared_ptr<UIQuillor::UI_appleStateItem> apple;
    // Counts runs of the level's callback. The click fired from inside that callback must not
    // raise it past 1.
    int ownReactions = 0;

    void SetUp() override {
        FixtureLevel::SetUp();
        apple = UIQuillor::UI_appleStateItem::CreateInstance();
        ASSERT_TRUE(apple);
        // The backpack lists items by this name, which is what the pick-up test compares.
        apple->setName("n128");
        apple->setXY(300, 300);
        content().addChild(apple);
        apple->stateBangding();
        apple->onClicked = [this] {
            ++ownReactions;
            // The pick-up listener is added while the first click is still being handled, and the
            // call below then fires a second click for it to receive. The frame is captured by
            // value, so the listener does not reach through the fixture.
            apple->onClick().add([f = frame](ui::EventContext& e) { f->onClickedCanPickedUp(e); });
            apple->onClick().call();
        };
    }
};

TEST_F(AppleOnTheBackpack, WithRoomItIsPickedUpOnce) {
    tap(*apple);
    world.seconds(0.6);
    EXPECT_EQ(ownReactions, 1);
    EXPECT_TRUE(apple->isDisposed());
    EXPECT_EQ(backpack(), Names{"n128"});
    EXPECT_EQ(played("itemClicked"), 1);
}

TEST_F(AppleOnTheBackpack, WithAFullBackpackTheNoticeShowsOnceAndTheAppleStays) {
    // Three balls leave one slot free. The bone is picked after a pan to the right and brings the
    // count to 4, which is a full backpack.
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    pick(*content().m_ball3);
    script->panRight();
    world.seconds(0.4);
    pick(*content().m_bone2);
    script->panLeft();
    script->panLeft();
    world.seconds(0.4);
    ASSERT_EQ(bag().numChildren(), 4);
    tap(*apple);
    EXPECT_EQ(ownReactions, 1);
    // The tap leads to two clicks, the real one and the fired one, yet only one may raise the
    // notice.
    EXPECT_EQ(countOf("UIYes"), 1);
    EXPECT_FALSE(apple->isDisposed());
    EXPECT_TRUE(apple->onRoot());
    EXPECT_EQ(bag().numChildren(), 4);
}

// Returns the prop unbound, so the caller can set its switches before stateBangding(). A failed
// creation gives null, which the caller has to check.
template <class T>
std::shared_ptr<T> placeInContent(FixtureLevel& level, const std::string& name, float x, float y) {
    auto p = T::CreateInstance();
    if (!p) return p;
    p->setName(name);
    p->setXY(x, y);
    level.content().addChild(p);
    return p;
}

TEST_F(FixtureLevel, TheFridgeTakesDropsOnItsLowerDoorOnly) {
    auto fridge = placeInContent<UIQuillor::UI_bingxiang>(*this, "bingxiang", 300, 150);
    ASSERT_TRUE(fridge);
    fridge->stateBangding();
    std::vector<std::string> drops;
    fridge->onDropOnBingXiang = [&](const std::string& dropped, const std::string& own) {
        drops.push_back(dropped + "@" + own);
        frame->playStoryIndex();  // the level takes it
    };
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    // Slot 0 holds ball1 here. The upper door does not take it, so it goes back behind ball2 and
    // the order becomes ball2, ball1.
    dropFromSlot(0, centre(*fridge->m_bingxiangup));
    world.seconds(1);
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(backpack(), (Names{"ball2", "ball1"}));

    // After that return slot 0 holds ball2, which is why the recorded drop names ball2. The second
    // half of the record is the lower door's own name, not the fridge's.
    dragFromSlot(0, centre(*fridge->m_bingxiangdown));
    EXPECT_TRUE(fridge->m_bingxiangdown->m_selected->playing());
    release();
    EXPECT_FALSE(fridge->m_bingxiangdown->m_selected->playing());
    EXPECT_EQ(drops, std::vector<std::string>{"ball2@bingxiangdown"});
    EXPECT_EQ(backpack(), Names{"ball1"});
}

TEST_F(FixtureLevel, ACupboardBoundWithoutDropsLetsTheItemReturnAndStillOpens) {
    auto cupboard = placeInContent<UIQuillor::UI_guizi>(*this, "guizi", 300, 150);
    ASSERT_TRUE(cupboard);
    cupboard->isOnDropOn = false;
    cupboard->stateBangding();
    int drops = 0;
    std::vector<bool> opens;
    cupboard->onDropOn = [&](const std::string&, const std::string&) { ++drops; };
    cupboard->onOpen = [&](bool open) { opens.push_back(open); };
    pick(*content().m_ball1);
    dragFromSlot(0, centre(*cupboard));
    // With the switch cleared before binding, a dragged item over the cupboard must not even start
    // the highlight.
    EXPECT_FALSE(cupboard->m_selected->playing());
    release();
    world.seconds(0.6);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(backpack(), Names{"ball1"});
    // Sets a known starting page, from which one tap reports open as true. The cleared switch
    // governs drops only, so the tap still works and sounds.
    cupboard->m_c1->setSelectedIndex(0);
    tap(*cupboard);
    EXPECT_EQ(opens, std::vector<bool>{true});
    EXPECT_EQ(played("door1"), 1);
}

}  // namespace
