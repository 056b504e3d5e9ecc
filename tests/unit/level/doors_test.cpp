// The cupboard, the door, the wardrobe, the microwave and the fridge.
#include <string>
#include <utility>
#include <vector>

#include "UIQuillor/UI_bingxiangdown.h"
#include "UIQuillor/UI_bingxiangup.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "prop_world.h"

using namespace UIQuillor;
using proptest::PropTest;

namespace {

using Sounds = std::vector<std::string>;
using Reports = std::vector<std::pair<int, bool>>;  // page seen by the level, value reported

TEST_F(PropTest, ACupboardOpensThenClosesWithItsSound) {
    auto cupboard = place<UI_guizi>("guizi");
    cupboard->m_c1->setSelectedIndex(0);
    cupboard->isOnDropOn = false;
    cupboard->stateBangding();
    Reports got;
    // The page is read inside the callback, which shows the order of the steps: the page has
    // already changed when the level hears of it. From page 0 the first tap reports page 1 with
    // true, the second page 0 with false.
    cupboard->onOpen = [&](bool open) { got.emplace_back(page(cupboard->m_c1), open); };
    tap(*cupboard);
    tap(*cupboard);
    EXPECT_EQ(got, (Reports{{1, true}, {0, false}}));
    EXPECT_EQ(sounds(), (Sounds{"door1", "door1"}));
}

TEST_F(PropTest, ADoorKeepsThePackagePageAndMovesWithoutACallback) {
    auto door = place<UI_door>();
    // A page set before stateBangding must survive it. With no onOpen set, the tap still turns
    // page 1 to 0 and plays the sound.
    door->m_c1->setSelectedIndex(1);
    door->stateBangding();
    EXPECT_EQ(page(door->m_c1), 1);
    tap(*door);
    EXPECT_EQ(page(door->m_c1), 0);
    EXPECT_EQ(sounds(), Sounds{"door1"});
}

TEST_F(PropTest, AWardrobeThatNeedNotCloseIsInertToTapsButTakesDrops) {
    auto wardrobe = place<UI_yigui>("yigui");
    wardrobe->stateBangding();
    int opens = 0;
    std::vector<std::string> drops;
    wardrobe->onOpen = [&](bool) { ++opens; };
    wardrobe->onDropOn = [&](const std::string& d, const std::string& own) { drops.push_back(d + "@" + own); };
    // The starting page comes from the package, so it is remembered instead of assumed.
    const int before = page(wardrobe->m_c1);
    tap(*wardrobe);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(page(wardrobe->m_c1), before);
    EXPECT_TRUE(sounds().empty());
    drop(*wardrobe);
    EXPECT_EQ(drops, std::vector<std::string>{"n140@yigui"});

    // The flag is read at the time of the tap, so setting it after stateBangding is enough and no
    // second binding is needed.
    wardrobe->isNeedClose = true;
    tap(*wardrobe);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(sounds(), Sounds{"door1"});
}

TEST_F(PropTest, TheMicrowaveStartsOpenAndTheFirstTapClosesIt) {
    auto oven = place<UI_weibolu>();
    // Page 1 is the closed look here, the opposite of the cupboard, so stateBangding has to change
    // it to 0 for the check to pass.
    oven->m_c1->setSelectedIndex(1);  // whatever the package shows
    oven->stateBangding();
    EXPECT_EQ(page(oven->m_c1), 0);
    EXPECT_EQ(oven->mWeiBoLuState, UI_weibolu::open);
    std::vector<std::pair<int, bool>> got;  // state seen by the level, value reported
    // The state is captured inside the callback to show that it is updated before the level is
    // told.
    oven->onOpen = [&](bool open) { got.emplace_back(oven->mWeiBoLuState, open); };
    tap(*oven);
    EXPECT_EQ(page(oven->m_c1), 1);
    tap(*oven);
    EXPECT_EQ(page(oven->m_c1), 0);
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{UI_weibolu::close, false}, {UI_weibolu::open, true}}));
    EXPECT_EQ(sounds(), (Sounds{"door2", "door2"}));
}

struct Fridge : PropTest {
    std::shared_ptr<UI_bingxiang> fridge;
    std::vector<std::string> drops;
    void bind(bool onDropOn) {
        fridge = place<UI_bingxiang>("bingxiang");
        ASSERT_TRUE(fridge);
        // Set before stateBangding, because the flag decides whether the hooks for drops take
        // effect.
        fridge->isOnDropOn = onDropOn;
        fridge->stateBangding();
        fridge->onDropOnBingXiang = [&](const std::string& d, const std::string& own) { drops.push_back(d + "@" + own); };
        // Forgets whatever the set-up played, so the sound lists in the tests hold their own taps
        // alone.
        engine::Audio::clearPlayed();
    }
    UI_bingxiangup& up() { return *fridge->m_bingxiangup; }
    UI_bingxiangdown& down() { return *fridge->m_bingxiangdown; }
    UI_chatou& plug() { return *fridge->m_chatou; }
};

TEST_F(Fridge, ItsChildrenAreInOrderWithTheirOwnClasses) {
    bind(true);
    EXPECT_EQ(fridge->childAt(0)->name(), "bingxiangup");
    EXPECT_EQ(fridge->childAt(1)->name(), "chatou");
    EXPECT_EQ(fridge->childAt(2)->name(), "bingxiangdown");
    EXPECT_EQ(up().m_c1->pageCount(), 4);
    EXPECT_GE(down().m_c1->pageCount(), 2);
    EXPECT_EQ(plug().m_c1->pageCount(), 2);
}

TEST_F(Fridge, TheUpperDoorWalksFourPagesAndReportsOnlyWhenItHoldsSomething) {
    bind(true);
    up().m_c1->setSelectedIndex(0);
    Reports got;
    fridge->onOpenbingxiangUp = [&](bool r) { got.emplace_back(page(up().m_c1), r); };
    // Four taps go round once, 0 to 1, 2, 3 and back to 0, so the second round below starts from
    // the same page.
    for (int i = 0; i < 4; ++i) tap(up());
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(page(up().m_c1), 0);
    EXPECT_EQ(sounds(), Sounds(4, "door2"));

    fridge->isUpContainThings = true;
    for (int i = 0; i < 4; ++i) tap(up());
    // The value is not a plain open or closed flag: pages 1, 2 and 0 report true and page 3
    // reports false.
    EXPECT_EQ(got, (Reports{{1, true}, {2, true}, {3, false}, {0, true}}));
}

TEST_F(Fridge, TheLowerDoorReportsWhetherItIsOpenNow) {
    bind(true);
    down().m_c1->setSelectedIndex(0);
    Reports got;
    fridge->onOpenbingxiang = [&](bool open) { got.emplace_back(page(down().m_c1), open); };
    tap(down());
    tap(down());
    // Page 0 is the open look of this door, so the first tap from 0 closes it and reports false.
    EXPECT_EQ(got, (Reports{{1, false}, {0, true}}));
    EXPECT_EQ(sounds(), (Sounds{"door2", "door2"}));
}

TEST_F(Fridge, ThePlugOnlyChangesItsLookAndSounds) {
    bind(true);
    plug().m_c1->setSelectedIndex(0);
    int reports = 0;
    plug().isTrunOn = [&](bool) { ++reports; };
    fridge->onOpenbingxiang = [&](bool) { ++reports; };
    fridge->onOpenbingxiangUp = [&](bool) { ++reports; };
    // Without this the upper door would keep silent anyway, and a plug that wrongly reached it
    // would go unnoticed.
    fridge->isUpContainThings = true;
    tap(plug());
    EXPECT_EQ(page(plug().m_c1), 1);
    tap(plug());
    EXPECT_EQ(page(plug().m_c1), 0);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(plug().mChaTouState, UI_chatou::none);
    EXPECT_EQ(sounds(), (Sounds{"x", "x"}));
}

TEST_F(Fridge, OnlyTheLowerDoorTakesDrops) {
    bind(true);
    EXPECT_FALSE(highlightsOnHover(up()));
    EXPECT_TRUE(highlightsOnHover(down()));
    drop(up());
    drop(plug());
    drop(down(), "n141");
    // The drop reports the name of the door that took it, not the name of the fridge around it.
    EXPECT_EQ(drops, std::vector<std::string>{"n141@bingxiangdown"});
}

TEST_F(Fridge, WithIsOnDropOnClearedNothingTakesDropsAndTheDoorsStillWork) {
    bind(false);
    EXPECT_FALSE(highlightsOnHover(down()));
    drop(down());
    EXPECT_TRUE(drops.empty());
    int opens = 0;
    fridge->onOpenbingxiang = [&](bool) { ++opens; };
    tap(down());
    EXPECT_EQ(opens, 1);
}

TEST_F(Fridge, AFridgeGoneFromUnderItsDoorsLeavesThemInert) {
    bind(true);
    // Keeps the door alive on its own; it is taken out of the fridge before the fridge is
    // disposed.
    auto door = fridge->m_bingxiangdown;
    int opens = 0;
    fridge->onOpenbingxiang = [&](bool) { ++opens; };
    fridge->removeChild(*door);
    fridge->dispose();
    // Gives up the fixture's reference too, so the click below reaches a door whose fridge is
    // gone.
    fridge.reset();
    door->onClick().call();
    EXPECT_EQ(opens, 0);
}

}  // namespace
