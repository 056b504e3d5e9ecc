// The safe that opens only when powered and complete, the plug, the clocks.
#include <string>
#include <utility>
#include <vector>

#include "level/props/clocks.h"
#include "level/props/safe_and_plug.h"
#include "prop_world.h"
#include "ui/leaves.h"

using namespace UIQuillor;
using proptest::PropTest;

namespace {

using Sounds = std::vector<std::string>;

// Follows props whose reaction depends on what was done to them before. The Safe fixture binds a
// safe and logs each answer to a tap as a word, so a test fills slots, sets the power flag, taps,
// and compares the log with the page and sounds. Page 1 is locked and page 0 open. The plug and
// clock tests place their own props and compare what the callback sees with the state after the
// tap.
struct Safe : PropTest {
    std::shared_ptr<UI_baoxiangui> safe;
    std::vector<std::string> events;  // "open", "locked", "refused"
    void SetUp() override {
        PropTest::SetUp();
        safe = place<UI_baoxiangui>("baoxiangui");
        ASSERT_TRUE(safe);
        safe->m_c1->setSelectedIndex(0);
        safe->stateBangding();
        safe->onOpen = [&](bool open) { events.push_back(open ? "open" : "locked"); };
        safe->canNotOpen = [&] { events.push_back("refused"); };
    }
    // Fills all four slots but leaves the power off. Each fill plays a sound, so the record is
    // cleared to leave only what the taps add.
    void fillAll() {
        safe->dropedSanJiao();
        safe->dropedFang();
        safe->dropedYuan();
        safe->dropedDuoBian02();
        engine::Audio::clearPlayed();
    }
};

TEST_F(Safe, BindingLocksItAndEmptiesTheSlots) {
    // SetUp put the safe on page 0 before binding, so page 1 here is the work of stateBangding()
    // and not the initial page.
    EXPECT_EQ(page(safe->m_c1), 1);
    for (auto* slot : {&safe->m_sanjiao, &safe->m_fang, &safe->m_yuan, &safe->m_duobian}) EXPECT_FALSE((*slot)->visible());
}

TEST_F(Safe, FillingASlotShowsItAtFullAlphaAndARepeatOnlySoundsAgain) {
    safe->dropedYuan();
    EXPECT_TRUE(safe->m_yuan->visible());
    EXPECT_FLOAT_EQ(safe->m_yuan->alpha(), 1);
    EXPECT_FALSE(safe->m_fang->visible());
    safe->dropedYuan();
    EXPECT_TRUE(safe->m_yuan->visible());
    // One sound per call: filling a slot twice keeps it shown and is not treated as an error.
    EXPECT_EQ(sounds(), (Sounds{"x", "x"}));
}

TEST_F(Safe, ThreeShapesWithPowerAreRefusedSilently) {
    // Power is on and only the fourth shape is missing, so the refusal can come from nothing else.
    safe->isChaTou = true;
    safe->dropedSanJiao();
    safe->dropedFang();
    safe->dropedYuan();
    engine::Audio::clearPlayed();
    tap(*safe);
    EXPECT_EQ(events, std::vector<std::string>{"refused"});
    EXPECT_EQ(page(safe->m_c1), 1);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Safe, AllShapesWithoutPowerAreRefused) {
    fillAll();
    tap(*safe);
    EXPECT_EQ(events, std::vector<std::string>{"refused"});
    EXPECT_EQ(page(safe->m_c1), 1);
}

TEST_F(Safe, CompleteAndPoweredItTogglesWithItsSound) {
    fillAll();
    safe->isChaTou = true;
    // The page goes from 1 to 0, back to 1 and to 0 again, so the log reads open, locked, open,
    // with one door sound per tap.
    tap(*safe);
    EXPECT_EQ(page(safe->m_c1), 0);
    tap(*safe);
    EXPECT_EQ(page(safe->m_c1), 1);
    tap(*safe);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "locked", "open"}));
    EXPECT_EQ(sounds(), Sounds(3, "door2"));
}

TEST_F(Safe, OpenThenUnpoweredItStaysOpenUntilThePowerIsBack) {
    fillAll();
    safe->isChaTou = true;
    tap(*safe);
    // Cutting the power does not close the safe. The next tap is refused and page 0 stays, because
    // closing needs power just as opening does.
    safe->isChaTou = false;
    tap(*safe);
    EXPECT_EQ(page(safe->m_c1), 0);
    safe->isChaTou = true;
    tap(*safe);
    EXPECT_EQ(page(safe->m_c1), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "refused", "locked"}));
}

TEST_F(PropTest, ThePlugSwitchesAndReportsEveryTap) {
    // The report follows the page reached by the tap, not the state before it. From page 0 a tap
    // reaches page 1 and reports On with true; from page 1 it reaches page 0 and reports Off with
    // false, although binding had already set Off.
    struct Case {
        int startPage;
        std::vector<std::pair<int, bool>> reports;  // state seen by the level, value
    } cases[] = {
        {0, {{UI_chatou::On, true}, {UI_chatou::Off, false}}},
        {1, {{UI_chatou::Off, false}, {UI_chatou::On, true}}},
    };
    for (auto& c : cases) {
        auto plug = place<UI_chatou>("chatou");
        plug->m_c1->setSelectedIndex(c.startPage);
        plug->stateBangding();
        EXPECT_EQ(plug->mChaTouState, UI_chatou::Off);  // whatever the page shows
        EXPECT_EQ(page(plug->m_c1), c.startPage);
        std::vector<std::pair<int, bool>> got;
        plug->isTrunOn = [&](bool on) { got.emplace_back(plug->mChaTouState, on); };
        engine::Audio::clearPlayed();
        tap(*plug);
        EXPECT_EQ(page(plug->m_c1), 1 - c.startPage);
        tap(*plug);
        EXPECT_EQ(got, c.reports) << "from page " << c.startPage;
        EXPECT_EQ(sounds(), (Sounds{"x", "x"}));
        // Frees the spot for the next round's plug and ends callbacks that refer to this round's
        // locals.
        plug->dispose();
    }
}

TEST_F(PropTest, TheRoadClockReportsTheCountBeforeTheHandMoves) {
    auto clock = place<UI_RoadClock>("n94");
    clock->stateBangding();
    const float start = clock->m_n104->rotation();
    std::vector<std::pair<int, float>> got;  // count, minute hand as the level sees it
    // Measured inside the callback: the count is already 1 while the hand has moved 0 degrees. The
    // 30 degree turn shows only after the tap returns.
    clock->onClicked = [&](int n) { got.emplace_back(n, clock->m_n104->rotation() - start); };
    tap(*clock);
    EXPECT_EQ(got, (std::vector<std::pair<int, float>>{{1, 0.0f}}));
    EXPECT_FLOAT_EQ(clock->m_n104->rotation() - start, 30);
    EXPECT_FALSE(clock->hasEventListeners(ui::events::dragMove));
    EXPECT_FALSE(clock->hasEventListeners(ui::events::drop));
}

TEST_F(PropTest, TwelveTapsOnTheWallClockTurnTheHandsWithoutWrapping) {
    auto clock = place<UI_clock>("n104");
    clock->stateBangding();
    // Turns are measured from the starting angles, so the test does not depend on how the hands
    // are drawn at first.
    const float minute = clock->m_n104->rotation();
    const float hour = clock->m_n105->rotation();
    std::vector<int> got;
    clock->onClicked = [&](int n) { got.push_back(n); };
    for (int i = 0; i < 12; ++i) tap(*clock);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(clock->index, 12);
    // Twelve taps of 30 degrees add up to 360, and the angle must read 360 rather than fall back
    // to 0. The hour hand gains 30 over the same taps, an average of 2.5 each.
    EXPECT_FLOAT_EQ(clock->m_n104->rotation() - minute, 360);
    EXPECT_FLOAT_EQ(clock->m_n105->rotation() - hour, 30);
    EXPECT_TRUE(highlightsOnHover(*clock));
}

TEST_F(PropTest, AClockWithoutAHandlerStillTurns) {
    auto clock = place<UI_clock>();
    clock->stateBangding();
    const float minute = clock->m_n104->rotation();
    tap(*clock);
    tap(*clock);
    // The count and the turn belong to the clock itself, so two taps still give 2 and 60 degrees
    // with no callback set.
    EXPECT_EQ(clock->index, 2);
    EXPECT_FLOAT_EQ(clock->m_n104->rotation() - minute, 60);
}

TEST_F(PropTest, EachHandTurnsAboutItsOwnPivot) {
    auto clock = place<UI_clock>();
    clock->stateBangding();
    // A point at the pivot keeps its root position however far the hand turns, so these two local
    // points are recorded first and compared after the taps.
    const ui::Vec2 minutePivot = clock->m_n104->localToRoot({3, 80});
    const ui::Vec2 hourPivot = clock->m_n105->localToRoot({3, 50});
    for (int i = 0; i < 5; ++i) tap(*clock);
    // Five taps turn the minute hand 150 degrees, enough to shift this point visibly if it turned
    // about another pivot. The tolerance allows for float rounding in the rotation.
    EXPECT_NEAR(clock->m_n104->localToRoot({3, 80}).x, minutePivot.x, 0.01);
    EXPECT_NEAR(clock->m_n104->localToRoot({3, 80}).y, minutePivot.y, 0.01);
    EXPECT_NEAR(clock->m_n105->localToRoot({3, 50}).x, hourPivot.x, 0.01);
    EXPECT_NEAR(clock->m_n105->localToRoot({3, 50}).y, hourPivot.y, 0.01);
}

}  // namespace
