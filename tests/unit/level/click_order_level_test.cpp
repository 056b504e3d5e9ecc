// The apple of the orchard level on the real backpack: its own tap makes it
// pickable and picks it up at once by firing its click again.
#include "fixture_level.h"
#include "level/props/clickable_props.h"

using leveltest::FixtureLevel;
using leveltest::Names;

namespace {

struct AppleOnTheBackpack : FixtureLevel {
    std::shared_ptr<UIQuillor::UI_appleStateItem> apple;
    int ownReactions = 0;

    void SetUp() override {
        // The base set-up runs first because content() and frame are needed below.
        FixtureLevel::SetUp();
        apple = UIQuillor::UI_appleStateItem::CreateInstance();
        ASSERT_TRUE(apple);
        apple->setName("n128");
        apple->setXY(300, 300);
        content().addChild(apple);
        apple->stateBangding();
        apple->onClicked = [this] {
            ++ownReactions;
            // The handler is added while the apple's click is already being handled, and it holds
            // its own copy of frame.
            apple->onClick().add([f = frame](ui::EventContext& e) { f->onClickedCanPickedUp(e); });
            // This second click reaches the new pick-up handler but does not run the reaction
            // again, so ownReactions stays at 1 instead of recursing.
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
    pick(*content().m_ball1);
    pick(*content().m_ball2);
    pick(*content().m_ball3);
    script->panRight();
    world.seconds(0.4);
    pick(*content().m_bone2);
    script->panLeft();
    script->panLeft();
    world.seconds(0.4);
    // A full backpack is the precondition; with a free slot the tap would pick the apple up.
    ASSERT_EQ(bag().numChildren(), 4);
    tap(*apple);
    EXPECT_EQ(ownReactions, 1);
    // One tap leads to two clicks, yet one notice: the pick-up handler acts on the refired click
    // alone.
    EXPECT_EQ(countOf("UIYes"), 1);
    EXPECT_FALSE(apple->isDisposed());
    EXPECT_TRUE(apple->onRoot());
    EXPECT_EQ(bag().numChildren(), 4);
}

}  // namespace
