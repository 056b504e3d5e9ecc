// The props whose tap reports, with a sound or a page change first.
#include <string>
#include <vector>

#include "level/props/clickable_props.h"
#include "level/props/prop_kit.h"
#include "prop_world.h"

using namespace UIQuillor;
using proptest::PropTest;

namespace {

using Sounds = std::vector<std::string>;

// Taps and drops on single props and records, inside their callbacks, what a level would find at
// that moment: page, state or sounds so far. Props are bound first and given their callbacks
// afterwards, which works because a tap looks up the callback when it arrives. Other cases check
// binding without a click reaction, looping and highlight transitions, and the page-stepping
// helper on bare controllers.
TEST_F(PropTest, TheBearLosesItsEarphonesOnEveryTap) {
    auto bear = place<UI_bear>();
    EXPECT_EQ(bear->mBearState, UI_bear::none);
    bear->stateBangding();
    EXPECT_EQ(bear->mBearState, UI_bear::withErJi);
    std::vector<std::pair<int, int>> seen;  // page and state as the level sees them
    bear->onClicked = [&] { seen.emplace_back(page(bear->m_c1), bear->mBearState); };
    tap(*bear);
    tap(*bear);
    // Both entries are equal: page and state are already set when the callback runs, and the
    // second tap keeps page 1 instead of toggling back to 0.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, UI_bear::NoErJi}, {1, UI_bear::NoErJi}}));
}

TEST_F(PropTest, AnUnassignedCallbackIsSkippedButThePropStillReacts) {
    auto bear = place<UI_bear>();
    bear->stateBangding();
    tap(*bear);
    EXPECT_EQ(page(bear->m_c1), 1);
    EXPECT_EQ(bear->mBearState, UI_bear::NoErJi);

    auto boy = place<UI_boyqiangqiangstand>("boy");
    // Moved clear of the bear, which stands on the default spot and would otherwise share the
    // tapped point.
    boy->setXY(400, 100);
    boy->stateBangding();
    tap(*boy);
    // One entry for two taps: the bear makes no sound, and the boy sounds even without a callback.
    EXPECT_EQ(sounds(), Sounds{"qiangqiang"});
}

TEST_F(PropTest, TheStandingBoySoundsBeforeHeReports) {
    auto boy = place<UI_boyqiangqiangstand>();
    boy->isOnDropOn = false;
    boy->stateBangding();
    Sounds heardFirst;
    // Copies the sound list at the moment of the report. An empty copy would mean that the report
    // came first.
    boy->onClicked = [&] { heardFirst = sounds(); };
    tap(*boy);
    EXPECT_EQ(heardFirst, Sounds{"qiangqiang"});
}

TEST_F(PropTest, OneHandlerServesEveryHuskyPortraitAndGetsTheTappedOne) {
    auto a = place<UI_touxiangErHa>("n93");
    auto b = place<UI_touxiangErHa>("n94");
    b->setXY(400, 100);
    std::vector<std::string> got;
    auto handler = [&](UI_touxiangErHa* p) {
        got.push_back(p->name());
        // Clears the listeners while the click is being handled, so the third tap, on the first
        // portrait again, must add neither a name nor a bark.
        p->onClick().clear();  // the level clears its taps and hides it
        p->setVisible(false);
    };
    // The list holds copies of the shared pointers, so both props themselves are bound and given
    // the same handler.
    for (auto& p : {a, b}) {
        p->stateBangding();
        p->onClicked = handler;
    }
    tap(*a);
    tap(*b);
    tap(*a);
    EXPECT_EQ(got, (std::vector<std::string>{"n93", "n94"}));
    EXPECT_EQ(sounds(), (Sounds{"dog2", "dog2"}));
}

TEST_F(PropTest, ADogEggBarksAndReportsItselfWithoutChangingItsState) {
    auto egg = place<UI_dogegg>("n_106");
    egg->stateBangding();
    UI_dogegg* got = nullptr;
    egg->onClicked = [&](UI_dogegg* e) { got = e; };
    tap(*egg);
    EXPECT_EQ(got, egg.get());
    // The callback receives the egg, but moving its state on is left to the level.
    EXPECT_EQ(egg->mDogEggState, UI_dogegg::none);
    EXPECT_EQ(sounds(), Sounds{"dog2"});
}

TEST_F(PropTest, TheCallbackIsReadWhenTheTapComes) {
    auto jar = place<UI_chuwuguan>();
    jar->stateBangding();
    std::vector<int> calls;
    jar->onClicked = [&] {
        calls.push_back(1);
        // Assigns to the std::function during its own call. A prop that invoked the stored object
        // directly would destroy the running closure, so keep this case when changing how
        // callbacks are called. The first tap gives 1 and the second runs the replacement, giving
        // 2.
        jar->onClicked = [&] { calls.push_back(2); };  // replaces itself
    };
    tap(*jar);
    tap(*jar);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(PropTest, ThePoisonedDogLoopsUntilTheSceneEndsAndTakesNoDropsOnceCleared) {
    auto dog = place<UI_dogzhongdu>("dogzhongdu");
    dog->isOnDropOn = false;
    dog->stateBangding();
    int drops = 0;
    dog->onDropOn = [&](const std::string&, const std::string&) { ++drops; };
    dog->play_dogzhongdu();
    // Half a minute of world time tells a looping transition from one that plays through once.
    world.seconds(30);
    EXPECT_TRUE(dog->m_zhongdu->playing());
    drop(*dog);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(dog->hasEventListeners(ui::events::dragMove));
}

TEST_F(PropTest, TheDroneRemoteOnlyGetsItsState) {
    auto remote = place<UI_wurenjiyaokong>();
    EXPECT_EQ(remote->mWuRenJiYaoKongState, UI_wurenjiyaokong::none);
    remote->stateBangding();
    EXPECT_EQ(remote->mWuRenJiYaoKongState, UI_wurenjiyaokong::Off);
    // Binding moves the state from none to Off but adds no click listener, so taps have nothing to
    // reach.
    EXPECT_FALSE(remote->hasEventListeners(ui::events::click));
}

// A prop a level retires inside its drop reaction hears no drag end any more.
TEST_F(PropTest, APropRetiredInItsDropReactionStopsItsHighlight) {
    auto mum = place<UI_mama_fansheng2>();
    mum->stateBangding();
    mum->onDropOn = [&](const std::string&, const std::string&) { mum->removeEventListeners(); };
    mum->dispatchEvent(ui::events::dragMove);
    ASSERT_TRUE(mum->m_selected->playing());
    drop(*mum);
    // The drag-end listener was removed during the drop, so the highlight must have been stopped
    // without relying on it.
    EXPECT_FALSE(mum->m_selected->playing());
}

TEST_F(PropTest, HoveringOftenStartsTheHighlightOnce) {
    auto sun = place<UI_sunsetOBJ>();
    sun->stateBangding();
    sun->dispatchEvent(ui::events::dragMove);
    world.seconds(0.1);
    // A dragged item sends this repeatedly while it hovers, so a highlight that is already playing
    // has to be left running.
    sun->dispatchEvent(ui::events::dragMove);
    world.seconds(0.1);
    EXPECT_TRUE(sun->m_selected->playing());
    EXPECT_LT(sun->alpha(), 1.0f);  // the pulse runs on
    sun->dispatchEvent(ui::events::dragEnd);
    // A second end with nothing playing must be harmless.
    sun->dispatchEvent(ui::events::dragEnd);
    EXPECT_FALSE(sun->m_selected->playing());
}

TEST(PropKit, TheNextPageWrapsInsteadOfLeavingTheRange) {
    struct Case {
        int pages, from, to;
    } cases[] = {{2, 0, 1}, {2, 1, 0}, {4, 3, 0}, {3, 2, 0}, {1, 0, 0}};
    // From page 3 of 4 the next index would be 4, out of range, so it wraps to 0; a single page
    // steps to itself.
    for (auto c : cases) {
        ui::Controller ctrl("c1");
        for (int i = 0; i < c.pages; ++i) ctrl.addPage(std::to_string(i));
        ctrl.setInitialIndex(c.from);
        level::selectNextPage(ctrl);
        EXPECT_EQ(ctrl.selectedIndex(), c.to) << c.pages << " pages from " << c.from;
    }
    // A controller without pages has index -1 and must keep it. Wrapping by the page count alone
    // would divide by zero here.
    ui::Controller empty("c1");
    level::selectNextPage(empty);
    EXPECT_EQ(empty.selectedIndex(), -1);
}

}  // namespace
