// The stamina panel, the question dialog and the tips loading overlay.
#include <set>

#include <gtest/gtest.h>

#include "flow_world.h"
#include "shell/language.h"
#include "shell/screens/ui_tilipanel.h"
#include "shell/screens/ui_uiloadingwithback.h"
#include "shell/screens/ui_uiquestion.h"

using shelltest::FlowTest;
using shelltest::World;
using namespace UIQuillor;

namespace {

// left is the award countdown in seconds, and shown is the mm:ss text the panel must give for it.
struct TimeCase {
    std::int64_t left;
    const char* shown;
};

class CountdownText : public ::testing::TestWithParam<TimeCase> {};

// GetTime takes one second off before it splits the rest into minutes and seconds. For 125 that
// leaves 124, two minutes and four seconds, so "02:04"; for 1 it leaves 0, so "00:00".
TEST_P(CountdownText, ShowsTheTimeLeftLessOneSecond) {
    EXPECT_EQ(UI_TiliPanel::GetTime(GetParam().left), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, CountdownText,
                         ::testing::Values(TimeCase{300, "04:59"}, TimeCase{61, "01:00"}, TimeCase{60, "00:59"},
                                           TimeCase{1, "00:00"}, TimeCase{125, "02:04"}));

TEST_F(FlowTest, PanelShowsTheStaminaAtOnceAndTheCountdownFromTheNextTick) {
    Prefs::TiLiNum(42);
    auto panel = UI_TiliPanel::CreateInstance();
    ASSERT_TRUE(panel);
    // Read before Init, so that the text the package ships with can be told apart from one the
    // panel writes.
    const std::string packageCountdown = panel->m_n107->m_ntiliTime->text();
    panel->Init();
    EXPECT_EQ(panel->m_ntili->text(), "42");
    EXPECT_EQ(panel->m_n107->m_ntiliTime->text(), packageCountdown);
    // Taken before the tick, because the panel must then show this value less one second, which is
    // what GetTime(left) gives. The extra 0.05 s makes sure the tick has come.
    const auto left = data().awardTime;
    world.seconds(1.05);
    EXPECT_EQ(panel->m_n107->m_ntiliTime->text(), UI_TiliPanel::GetTime(left));
    EXPECT_NE(panel->m_n107->m_ntiliTime->text(), packageCountdown);
    // The stamina text follows setTiLi at once, with no frame run in between: 42 - 5 = 37.
    data().setTiLi(-5);
    EXPECT_EQ(panel->m_ntili->text(), "37");
}

TEST_F(FlowTest, PanelJumpsFromZeroToFourFiftyNineWhenTheAwardComes) {
    Prefs::TiLiNum(100);
    auto panel = UI_TiliPanel::CreateInstance();
    panel->Init();
    auto& shown = panel->m_n107->m_ntiliTime;
    // The world runs 60 frames a second, so the bound is 400 s, more than one award period of 300
    // s. If "00:00" never comes, the loop still ends and the ASSERT below fails.
    for (int i = 0; i < 400 * 60 && shown->text() != "00:00"; ++i) world.frame();
    ASSERT_EQ(shown->text(), "00:00");
    EXPECT_EQ(panel->m_ntili->text(), "105");  // the award comes with the last second
    world.seconds(1.0);
    // The countdown is back at 300 when the award is given, and GetTime(300) is "04:59". A full
    // "05:00" is therefore not shown after "00:00".
    EXPECT_EQ(shown->text(), "04:59");
    EXPECT_EQ(panel->m_ntili->text(), "105");
}

// Init makes a panel the one that stamina changes are written to, and dispose ends that. The HUD
// exists from the start here but is not initialised, so creating a panel must not be enough to
// take over the updates.
TEST_F(FlowTest, OnlyThePanelInitialisedLastIsUpdatedAndADisposedOneIsLeftAlone) {
    Prefs::TiLiNum(50);
    auto menu = UI_TiliPanel::CreateInstance();
    auto hud = UI_TiliPanel::CreateInstance();
    menu->Init();
    data().setTiLi(-5);  // starting a level updates the menu's panel
    EXPECT_EQ(menu->m_ntili->text(), "45");
    menu->dispose();
    // Stored stamina goes back from 45 to 50 while no panel listens. The disposed menu must keep
    // "45", and the HUD must pick up 50 from the store in its own Init.
    data().setTiLi(5);   // between the menu going and the HUD's Init
    world.seconds(1.0);
    EXPECT_EQ(menu->m_ntili->text(), "45");
    hud->Init();
    EXPECT_EQ(hud->m_ntili->text(), "50");
    data().setTiLi(10);
    EXPECT_EQ(hud->m_ntili->text(), "60");
    EXPECT_EQ(menu->m_ntili->text(), "45");
}

TEST_F(FlowTest, TappingThePanelOpensTheStaminaDialogEvenAtTheCap) {
    // 200 is the highest stamina the game keeps, so this checks that a full store does not block
    // the dialog.
    Prefs::TiLiNum(200);
    auto panel = UI_TiliPanel::CreateInstance();
    panel->Init();
    panel->Init();  // a second Init adds no second handler
    panel->onClick().call();
    EXPECT_EQ(countOf("UITiLi"), 1);
    EXPECT_TRUE(onRoot("m_UI_UITiLi"));
}

// state is the stored tip state of the level. tip2 tells whether the second button can be used,
// label1 and label2 whether each caption has changed to the unlocked text.
struct QuestionCase {
    int state;
    bool tip2;
    bool label1;
    bool label2;
};

class QuestionButtons : public FlowTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionButtons, FollowTheStoredTipState) {
    const auto c = GetParam();
    // The dialog finds its level through the active scene. "Level_Hot" gives the key "Hot", the
    // same key the state is stored under on the next line.
    enterScene("Level_Hot");
    data().setLevelTipsState("Hot", c.state);
    auto q = UI_UIQuestion::CreateInstance();
    ASSERT_TRUE(q);
    // A caption that is not unlocked must keep its package text, so both are saved before Init can
    // overwrite them.
    const std::string before43 = q->m_n43->text(), before46 = q->m_n46->text();
    q->Init();
    EXPECT_TRUE(q->m_btnTip01->touchable());
    EXPECT_FALSE(q->m_btnTip01->grayed());
    EXPECT_EQ(q->m_btnTip02->touchable(), c.tip2);
    EXPECT_EQ(q->m_btnTip02->grayed(), !c.tip2);
    EXPECT_EQ(q->m_n43->text(), c.label1 ? "已解锁" : before43);
    EXPECT_EQ(q->m_n46->text(), c.label2 ? "已解锁" : before46);
}

// State 0 leaves the second tip locked, 1 opens it and marks the first as unlocked, and 2 marks
// both.
INSTANTIATE_TEST_SUITE_P(States, QuestionButtons,
                         ::testing::Values(QuestionCase{0, false, false, false}, QuestionCase{1, true, true, false},
                                           QuestionCase{2, true, true, true}));

TEST_F(FlowTest, QuestionDialogLeavesEverythingForAnUnknownState) {
    auto q = UI_UIQuestion::CreateInstance();
    // Set by hand to the locked look, so that treating 7 like state 1 or 2 would show up as a
    // button that can be touched again.
    q->m_btnTip02->setTouchable(false);
    const std::string before = q->m_n43->text();
    q->applyTipState(7);
    EXPECT_FALSE(q->m_btnTip02->touchable());
    EXPECT_EQ(q->m_n43->text(), before);
}

// "Main" yields no level key, so Init has no stored state to look up. It falls back to state 0,
// which locks the second tip, and names the scene in the log.
TEST_F(FlowTest, QuestionDialogOutsideALevelShowsStateZeroAndLogs) {
    enterScene("Main");
    auto q = UI_UIQuestion::CreateInstance();
    q->Init();
    EXPECT_FALSE(q->m_btnTip02->touchable());
    EXPECT_TRUE(World::logged("UI_UIQuestion: the scene \"Main\" has no level key"));
}

// "Klingon" stands for a language the table does not know; it gets the Chinese label, not an empty
// one.
TEST(UnlockedLabel, OnePerLanguageAndChineseOtherwise) {
    const std::pair<const char*, const char*> cases[] = {
        {"Chinese", "已解锁"},          {"Japan", "開放済み"}, {"English", "Unlocked"},
        {"TraditionalChinese", "已解鎖"}, {"Korean", "헤제했습키다"}, {"Klingon", "已解锁"}};
    for (auto [lang, label] : cases) EXPECT_EQ(UI_UIQuestion::unlockedLabel(lang), label) << lang;
}

TEST(LoadingTips, TenPerLanguageAllDifferentAndNoneOutsideTheFive) {
    for (auto lang : {"Chinese", "Japan", "English", "TraditionalChinese", "Korean"}) {
        auto tips = UI_UILoadingWithBack::tipsOf(lang);
        // The set drops repeats, so a size of 10 means ten different texts, not just ten entries.
        EXPECT_EQ(std::set<std::string>(tips.begin(), tips.end()).size(), 10u) << lang;
    }
    EXPECT_EQ(UI_UILoadingWithBack::tipsOf("Korean")[9], "게임이 재미있다면 좋은 리뷰 남고 가세요");
    EXPECT_EQ(UI_UILoadingWithBack::tipsOf("English")[2], "Three huskies conqure the galaxy.");
    EXPECT_TRUE(UI_UILoadingWithBack::tipsOf("Klingon").empty());
}

struct TipsRotation : FlowTest {
    // seedOverride is static and would otherwise carry a fixed order into the tests that run
    // later.
    void TearDown() override { UI_UILoadingWithBack::seedOverride.reset(); }
    // The tips one showing writes, one per 500 ms, until it stops.
    std::vector<std::string> showing() {
        auto overlay = UI_UILoadingWithBack::CreateInstance();
        GameController::addOverlay(overlay);
        overlay->Init();
        std::vector<std::string> seen{overlay->m_lblTips->text()};
        // Twelve half seconds are 6 s. The first tip is there after Init and the other nine need
        // 4.5 s, so a showing is complete before the loop ends. Only changes are recorded, so the
        // last tip staying on adds nothing.
        for (int i = 0; i < 12; ++i) {
            world.seconds(0.5);
            if (overlay->m_lblTips->text() != seen.back()) seen.push_back(overlay->m_lblTips->text());
        }
        GameController::closeOverlay(overlay);
        return seen;
    }
};

TEST_F(TipsRotation, ShowsEveryTipOnceEveryHalfSecondThenKeepsTheLast) {
    auto overlay = UI_UILoadingWithBack::CreateInstance();
    GameController::addOverlay(overlay);
    overlay->Init();
    const auto all = UI_UILoadingWithBack::AddTipsListLanguage();
    std::vector<std::string> seen{overlay->m_lblTips->text()};
    std::vector<int> changedAt;
    // 480 frames are 8 s, well past the last change, so a rotation that started over would add an
    // eleventh entry and fail the size check.
    for (int f = 1; f <= 8 * 60; ++f) {
        world.frame();
        if (overlay->m_lblTips->text() != seen.back()) {
            seen.push_back(overlay->m_lblTips->text());
            changedAt.push_back(f);
        }
    }
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), std::set<std::string>(all.begin(), all.end()));
    // 30 frames are half a second. The gaps are measured between changes only; the wait for the
    // first one is checked below with one frame to spare.
    for (std::size_t i = 1; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], 30) << "tip " << i + 1;
    EXPECT_LE(changedAt.front(), 31);
}

TEST_F(TipsRotation, TwoShowingsGiveTwoOrdersAndAFixedSeedRepeatsOne) {
    EXPECT_NE(showing(), showing());
    // With the seed set, both showings must start from the same order; the pair above ran without
    // one.
    UI_UILoadingWithBack::seedOverride = 77;
    EXPECT_EQ(showing(), showing());
}

TEST_F(TipsRotation, StopsWritingOnceTheOverlayIsDisposed) {
    auto overlay = UI_UILoadingWithBack::CreateInstance();
    GameController::addOverlay(overlay);
    overlay->Init();
    // After 1 s most of the ten tips are still to come, so closing here cuts a running rotation
    // short. The 5 s below would be enough for the rest to appear if it went on.
    world.seconds(1.0);
    GameController::closeOverlay(overlay);
    const std::string last = overlay->m_lblTips->text();
    world.seconds(5);
    EXPECT_EQ(overlay->m_lblTips->text(), last);
}

TEST_F(FlowTest, KoreanLoadingTipsFollowTheLanguage) {
    Language::Instance().currentLanguage = "Korean";
    // AddTipsListLanguage picks the list from currentLanguage when it is called, so a change of
    // language needs no new overlay.
    EXPECT_EQ(UI_UILoadingWithBack::AddTipsListLanguage(), UI_UILoadingWithBack::tipsOf("Korean"));
}

}  // namespace
