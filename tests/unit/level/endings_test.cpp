// Level endings and the in-level dialogs, on the test level entered as any
// level of the table (so the ending keys are the real ones).
#include <set>

#include <gtest/gtest.h>

#include "UIQuillor/UI_UILevel.h"
#include "UIQuillor/UI_UILose.h"
#include "UIQuillor/UI_UIMoreGames.h"
#include "UIQuillor/UI_UIPause.h"
#include "UIQuillor/UI_UIRate.h"
#include "UIQuillor/UI_UIWin.h"
#include "UIQuillor/UI_imgIsNew.h"
#include "engine/audio.h"
#include "level/drag_and_drop_manager.h"
#include "level/level_controller.h"
#include "level_world.h"
#include "shell/prefs.h"
#include "shell/screens/end_scene_controller.h"
#include "shell/screens/ui_uiquestion.h"
#include "shell/sound_controller.h"
#include "tests/fixture/level_fixture.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/loader.h"

namespace {

using leveltest::LevelTest;

// Drives real level visits: enter loads a level's scene, win or lose puts the level on an ending
// page, and the clock then carries it past the label and on to the dialog. Tests read the outcome
// from saved data, the log, the played sounds and the overlays on the UI root.
struct Endings : LevelTest {
    // Both pointers are null until enter runs and belong to the scene it loaded. Each further
    // enter replaces them, so a hook set on frame, such as PauseClicked, has to be set after the
    // enter it is meant for.
    LevelController* frame = nullptr;
    LevelFixture* script = nullptr;

    void SetUp() override {
        LevelTest::SetUp();
        auto& rt = engine::Runtime::get();
        rt.registerComponent<LevelFixture>("LevelFixture");
        rt.registerComponent<EndSceneController>("EndSceneController");
        // Empty scenes are enough here, since the tests only check which scene ended up active.
        for (auto n : {"Main", "ManHua02"}) addEmptyScene(n);
        ASSERT_TRUE(rt.addSceneDescription(
            {{"name", "EndScene"}, {"objects", {{{"name", "End"}, {"components", {{{"type", "EndSceneController"}}}}}}}},
            "test"));
        // Each row of the level table gets a scene under its real name, because the ending keys
        // are derived from the scene name. The content is the same fixture level in all of them,
        // so any level number can be entered.
        for (auto& r : game().mLevelScenesList)
            ASSERT_TRUE(rt.addSceneDescription(
                {{"name", r.SceneName},
                 {"objects",
                  {{{"name", "Level"}, {"components", {{{"type", "LevelController"}}, {{"type", "LevelFixture"}}}}}}}},
                "test"));
        auto& sounds = soundController::instance->sound_List;
        for (auto name : {"win", "over", "itemClicked"})
            sounds.push_back({{name, std::string("audio/") + name + ".wav"}, name});
    }
    // The manager instance is static and would otherwise carry over into the next test.
    void TearDown() override { DragAndDropManager::setInst(nullptr); }

    // Level n loaded and started, as the scene flow leaves it.
    void enter(int n) {
        // Levels count from 1 and the table from 0, so enter(1) reads index 0. A number outside
        // the table makes at() throw.
        game().mLevelScenes = game().mLevelScenesList.at(static_cast<std::size_t>(n - 1));
        ASSERT_TRUE(engine::Runtime::get().loadSceneNow(game().mLevelScenes->SceneName));
        world.frame();
        frame = engine::findFirst<LevelController>();
        script = engine::findFirst<LevelFixture>();
        // A fatal assertion here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(frame && script);
        // Cleared after loading, so that played, stageSent and anyStage cover the current visit
        // alone. The second win of level 1 relies on this: the "stage1" line of the first visit
        // would otherwise still be found.
        engine::Audio::clearPlayed();
        engine::Log::clearHistory();
    }
    // Uses the level currently selected in the game, so it is only meaningful after enter.
    // Positive ids are used for wins and negative ones for losses.
    std::string key(int id) {
        return shell::achievementKey(shell::levelKeyOfScene(game().mLevelScenes->SceneName), id);
    }
    // The winning (dog) or losing (box) page; its label comes 0.8 s later.
    void win() { script->ending(1, 4); }
    // The first argument is the ending id, the second the page index: 4 is the winning page, 3 the
    // losing one.
    void lose() { script->ending(-1, 3); }
    void toLabel() { world.seconds(0.85); }
    // The dialog opens 1 s after the label. Together with toLabel that makes 0.85 + 1.05 = 1.9 s,
    // just past the 1.8 s at which it is due.
    void toDialog() { world.seconds(1.05); }
    void winAndShow() {
        win();
        toLabel();
        toDialog();
    }
    void loseAndShow() {
        lose();
        toLabel();
        toDialog();
    }

    // Null when no such overlay is open, which is how tests check that the dialog has not appeared
    // yet.
    std::shared_ptr<UIQuillor::UI_UIWin> winDialog() {
        return std::dynamic_pointer_cast<UIQuillor::UI_UIWin>(overlayOf("UIWin"));
    }
    std::shared_ptr<UIQuillor::UI_UILose> loseDialog() {
        return std::dynamic_pointer_cast<UIQuillor::UI_UILose>(overlayOf("UILose"));
    }
    std::shared_ptr<UIQuillor::UI_UIPause> pause() {
        frame->m_UI->m_BtnPause->onClick().call();
        return std::dynamic_pointer_cast<UIQuillor::UI_UIPause>(overlayOf("UIPause"));
    }
    int stamina() { return data().getTiLi(); }
    // setTiLi takes a change and not a total: to get from 9 to 4 this passes -5.
    void setStamina(int n) { data().setTiLi(n - data().getTiLi()); }
    static bool stageSent(const std::string& name) { return shelltest::World::logged("事件统计：" + name); }
    // Matches the common start of the stage event names, so it catches "stage1" as well as
    // "stage20".
    static bool anyStage() { return shelltest::World::logged("事件统计：stage"); }
    static int played(const std::string& sound) {
        auto& p = engine::Audio::played();
        return static_cast<int>(std::count(p.begin(), p.end(), sound));
    }
    static std::string scene() { return engine::Scenes::activeName(); }
};

// Wins -------------------------------------------------------------------------

TEST_F(Endings, TheFirstWinOfLevelOneIsRecordedAtTheLabelAndShownASecondLater) {
    enter(1);
    const int before = stamina();
    win();
    // 0.7 s is still before the label at 0.8 s, so no hook may have run. The next 0.15 s crosses
    // it.
    world.seconds(0.7);
    EXPECT_EQ(LevelController::lastVisit().hooks, 0);
    world.seconds(0.15);  // the label
    EXPECT_EQ(LevelController::lastVisit().hooks, 1);
    EXPECT_TRUE(stageSent("stage1"));
    EXPECT_TRUE(data().getAchievementsState(key(1)));
    EXPECT_EQ(data().getAchievementsIsNew(key(1)), 1);
    EXPECT_EQ(data().getLevelState(2), 1);
    EXPECT_EQ(stamina(), before + 5);
    // Saving happens at the label, while the dialog and its sound wait another second.
    EXPECT_FALSE(winDialog());
    EXPECT_EQ(played("win"), 0);

    world.seconds(1.0);
    auto dialog = winDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->name(), "m_UI_UIWin");
    EXPECT_FLOAT_EQ(dialog->width(), ui::root().width());
    EXPECT_TRUE(dialog->m_imgIsNew->visible());
    auto record = game().getAchievementsInfo(key(1));
    ASSERT_TRUE(record);
    EXPECT_EQ(dialog->m_imgWinContent->url(), record->TipURL);
    EXPECT_EQ(dialog->m_txtWinContent->text(), record->Content);
    EXPECT_EQ(played("win"), 1);
}

TEST_F(Endings, ASecondWinSendsNoStageEventShowsNoBadgeAndStillMarksAndGrants) {
    enter(1);
    winAndShow();
    enter(1);
    // Read after the second enter, so the difference covers the second win alone.
    const int before = stamina();
    winAndShow();
    EXPECT_FALSE(anyStage());
    ASSERT_TRUE(winDialog());
    EXPECT_FALSE(winDialog()->m_imgIsNew->visible());
    EXPECT_EQ(data().getAchievementsIsNew(key(1)), 1);
    EXPECT_EQ(stamina(), before + 5);
}

// The number in the event name is not always the level won: level 19 sends "stage20" and level 39
// sends "stage40".
struct StageCase {
    int level;
    const char* event;  // nullptr: none
};
class StageEvents : public Endings, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageEvents, OnlyTheFirstWinsOfLevelsOneNineteenAndThirtyNine) {
    const auto& c = GetParam();
    enter(c.level);
    win();
    toLabel();
    if (c.event)
        EXPECT_TRUE(stageSent(c.event));
    else
        EXPECT_FALSE(anyStage());
}
// Levels 2, 20 and 40 are the direct neighbours of the sending levels and catch an index that is
// off by one.
INSTANTIATE_TEST_SUITE_P(Table, StageEvents,
                         ::testing::Values(StageCase{1, "stage1"}, StageCase{19, "stage20"}, StageCase{39, "stage40"},
                                           StageCase{2, nullptr}, StageCase{20, nullptr}, StageCase{40, nullptr}));

TEST_F(Endings, NoStageEventWhenTheNextLevelIsAlreadyOpen) {
    // Level 19's own ending is still unrecorded here, so the missing event shows that the state of
    // the next level decides whether a win counts as the first.
    data().setLevelState(20, 1);
    enter(19);
    win();
    toLabel();
    EXPECT_FALSE(anyStage());
}

TEST_F(Endings, TheFirstWinOfLevelFiveAsksForARatingAfterTheBlock) {
    enter(5);
    ASSERT_FALSE(Prefs::IsRated());
    win();
    toLabel();
    // 0.85 + 0.95 = 1.8 s: the win dialog is up, but the block still covers the level and the
    // rating must not be there yet. It follows within the next 0.1 s, once the block is gone.
    world.seconds(0.95);  // 1 s after the label
    ASSERT_TRUE(winDialog());
    EXPECT_TRUE(frame->m_block->visible());
    EXPECT_FALSE(overlayOf("UIRate"));
    world.seconds(0.1);
    auto rate = std::dynamic_pointer_cast<UIQuillor::UI_UIRate>(overlayOf("UIRate"));
    ASSERT_TRUE(rate);
    EXPECT_FALSE(frame->m_block->visible());
    auto kids = ui::root().children();
    // Compares positions in the root's child list: the rating has to come after the win dialog to
    // lie on top of it.
    EXPECT_GT(std::find(kids.begin(), kids.end(), rate), std::find(kids.begin(), kids.end(), winDialog()));
    const int before = stamina();
    rate->m_btnClose->onClick().call();
    EXPECT_TRUE(rate->isDisposed());
    // Closing the rating also grants 10 stamina and marks the game as rated, which is why the
    // second win below asks no more.
    EXPECT_EQ(stamina(), before + 10);
    EXPECT_TRUE(Prefs::IsRated());

    enter(5);
    winAndShow();
    world.seconds(0.2);
    EXPECT_FALSE(overlayOf("UIRate"));
}

// Losses -----------------------------------------------------------------------

TEST_F(Endings, ALossMarksItselfWithoutStaminaOrTheNextLevel) {
    enter(1);
    const int before = stamina();
    lose();
    toLabel();
    EXPECT_TRUE(data().getAchievementsState(key(-1)));
    // A new loss is marked with -1, where a new win is marked with 1.
    EXPECT_EQ(data().getAchievementsIsNew(key(-1)), -1);
    EXPECT_EQ(stamina(), before);
    EXPECT_NE(data().getLevelState(2), 1);
    EXPECT_FALSE(loseDialog());
    toDialog();
    auto dialog = loseDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->m_imgIsNew->visible());
    EXPECT_EQ(dialog->m_imgLoseContent->url(), game().getAchievementsInfo(key(-1))->TipURL);
    EXPECT_EQ(played("over"), 1);
}

TEST_F(Endings, ALossSeenBeforeShowsNoBadgeAndMarksItNewAgain) {
    enter(1);
    loseAndShow();
    // Only the "new" mark is reset and the ending stays achieved. The badge therefore stays hidden
    // on the second loss, although the mark is set to -1 again.
    data().setAchievementsIsNew(key(-1), 0);  // seen in the achievements screen
    enter(1);
    loseAndShow();
    ASSERT_TRUE(loseDialog());
    EXPECT_FALSE(loseDialog()->m_imgIsNew->visible());
    EXPECT_TRUE(data().getAchievementsState(key(-1)));
    EXPECT_EQ(data().getAchievementsIsNew(key(-1)), -1);
}

// Buttons ------------------------------------------------------------------------

enum class Opens { win, lose, pause };
// main, replay and next leave the level. stays means the click was refused for lack of stamina,
// tips opens the question dialog over the current one, and closes returns to the running level.
enum class Leads { main, replay, next, stays, tips, closes };

// stamina is the amount held just before the click, charged what the click takes from it.
struct ButtonCase {
    Opens dialog;
    const char* button;
    int stamina;
    Leads leads;
    int charged;
};

class Buttons : public Endings, public ::testing::WithParamInterface<ButtonCase> {};

// For example, "btnNext" on the win dialog with 5 stamina leaves 0, shows "4" as the day title at
// once and has level 4 current 2.1 s later.
TEST_P(Buttons, FollowTheTable) {
    const auto& c = GetParam();
    enter(3);
    std::shared_ptr<ui::Component> dialog;
    if (c.dialog == Opens::win) {
        winAndShow();
        dialog = winDialog();
    } else if (c.dialog == Opens::lose) {
        loseAndShow();
        dialog = loseDialog();
    } else {
        dialog = pause();
    }
    ASSERT_TRUE(dialog);
    // Set only once the dialog is open, because winning grants 5 stamina and would shift the
    // amount under test.
    setStamina(c.stamina);
    click(dialog, c.button);
    EXPECT_EQ(stamina(), c.stamina - c.charged);
    switch (c.leads) {
    case Leads::stays:
        EXPECT_TRUE(dialog->onRoot());
        EXPECT_TRUE(onRoot(GameController::kTiLiDialogName));
        EXPECT_TRUE(script->levelAlive());
        return;
    case Leads::tips:
        EXPECT_TRUE(dialog->onRoot());
        EXPECT_TRUE(onRoot("UI_UIQuestion"));
        return;
    case Leads::closes:
        EXPECT_TRUE(dialog->isDisposed());
        EXPECT_TRUE(script->levelAlive());
        EXPECT_EQ(scene(), game().mLevelScenes->SceneName);
        return;
    // main, replay and next go on to the shared checks below.
    default:
        break;
    }
    // The dialog and the level are gone right after the click, while the new scene is only checked
    // after the 2.1 s transition.
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_FALSE(script->levelAlive());
    if (c.leads == Leads::main) {
        EXPECT_TRUE(overlayOf("UILoadingWithBack"));
        world.seconds(2.1);
        EXPECT_EQ(scene(), "Main");
    } else {
        EXPECT_EQ(textOf(overlayOf("UIWhichDay"), "lblTitle"), c.leads == Leads::next ? "4" : "3");
        world.seconds(2.1);
        EXPECT_EQ(game().getCurrentLevelIndex(), c.leads == Leads::next ? 4 : 3);
    }
}

// Replay and next cost 5, so 5 and 4 test both sides of the price. Going back is free, even with 0
// stamina.
INSTANTIATE_TEST_SUITE_P(
    Table, Buttons,
    ::testing::Values(ButtonCase{Opens::win, "btnBack", 4, Leads::main, 0},
                      ButtonCase{Opens::win, "btnReplay", 5, Leads::replay, 5},
                      ButtonCase{Opens::win, "btnReplay", 4, Leads::stays, 0},
                      ButtonCase{Opens::win, "btnNext", 5, Leads::next, 5},
                      ButtonCase{Opens::win, "btnNext", 4, Leads::stays, 0},
                      ButtonCase{Opens::lose, "btnBack", 0, Leads::main, 0},
                      ButtonCase{Opens::lose, "btnReplay", 5, Leads::replay, 5},
                      ButtonCase{Opens::lose, "btnReplay", 4, Leads::stays, 0},
                      ButtonCase{Opens::lose, "btnShowTips", 4, Leads::tips, 0},
                      ButtonCase{Opens::pause, "btnClose", 4, Leads::closes, 0},
                      ButtonCase{Opens::pause, "btnBack", 4, Leads::main, 0},
                      ButtonCase{Opens::pause, "btnRestart", 5, Leads::replay, 5},
                      ButtonCase{Opens::pause, "btnRestart", 4, Leads::stays, 0}));

TEST_F(Endings, NextAfterLevelTwentyShowsTheSecondComic) {
    enter(20);
    winAndShow();
    click(winDialog(), "btnNext");
    // The comic is reached within two frames, without the 2.1 s wait of an ordinary level change.
    world.frames(2);
    EXPECT_EQ(scene(), "ManHua02");
}

TEST_F(Endings, NextAfterTheLastLevelChargesAndOpensTheEndScene) {
    enter(40);
    winAndShow();
    // Exactly the price of one step, so the 0 below proves that the last level charges as well.
    setStamina(5);
    click(winDialog(), "btnNext");
    EXPECT_EQ(stamina(), 0);
    world.frames(2);
    EXPECT_EQ(scene(), "EndScene");
    EXPECT_TRUE(Prefs::IsXunZhangGet());
}

// Dialogs from the HUD ----------------------------------------------------------

TEST_F(Endings, PauseIsTitledWithTheLevelNumberAndRunsTheLevelsHook) {
    enter(12);
    int hooked = 0;
    frame->PauseClicked = [&] { ++hooked; };
    auto dialog = pause();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->name(), "m_UI_UIPause");
    EXPECT_EQ(dialog->m_lblTitle->text(), "12");
    EXPECT_EQ(hooked, 1);
    world.seconds(1);
    EXPECT_FALSE(frame->m_block->visible());  // the pause stops nothing
}

TEST_F(Endings, TheSecondTipWaitsForTheFirst) {
    enter(1);
    frame->m_UI->m_BtnQuestion->onClick().call();
    auto q = std::dynamic_pointer_cast<UIQuillor::UI_UIQuestion>(onRoot("UI_UIQuestion"));
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->m_btnTip02->touchable());
    EXPECT_TRUE(q->m_btnTip02->grayed());
    q->m_btnTip01->onClick().call();
    EXPECT_EQ(game().tipsIndex, 1);
    world.seconds(0.05);
    EXPECT_EQ(data().getLevelTipsState(shell::levelKeyOfScene(scene())), 1);
    EXPECT_TRUE(overlayOf("UIYes"));  // the tip
    EXPECT_TRUE(q->onRoot());
    EXPECT_TRUE(q->m_btnTip02->touchable());
    q->m_btnTip02->onClick().call();
    EXPECT_EQ(game().tipsIndex, 2);
    q->m_btnClose->onClick().call();
    EXPECT_TRUE(q->isDisposed());
}

TEST_F(Endings, MoreGamesShowsAnEmptyListAndCloses) {
    enter(1);
    frame->m_UI->m_n21->onClick().call();
    // Taken from the controller's own field, which still gives access to the dialog after it has
    // been closed.
    auto dialog = frame->m_UI_UIMoreGames;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->onRoot());
    EXPECT_EQ(dialog->m_n74->numItems(), 0);
    dialog->m_btnClose->onClick().call();
    EXPECT_TRUE(dialog->isDisposed());
}

// Guards --------------------------------------------------------------------------

TEST_F(Endings, LeavingTakesTheLevelsDialogsAlongButNotTheShells) {
    enter(3);
    auto paused = pause();
    frame->m_UI->m_n21->onClick().call();
    auto more = frame->m_UI_UIMoreGames;
    frame->m_UI->m_BtnQuestion->onClick().call();
    auto question = onRoot("UI_UIQuestion");
    // Four dialogs are now open at once, and the win dialog's buttons are clicked directly,
    // whatever lies above them.
    winAndShow();  // behind the open dialogs
    ASSERT_TRUE(winDialog());
    setStamina(4);
    click(winDialog(), "btnReplay");  // refused: the stamina dialog
    // This local hides the stamina() helper for the rest of the test.
    auto stamina = onRoot(GameController::kTiLiDialogName);
    ASSERT_TRUE(stamina);
    click(winDialog(), "btnBack");
    EXPECT_TRUE(paused->isDisposed());
    EXPECT_TRUE(more->isDisposed());
    EXPECT_TRUE(question->isDisposed());
    // The stamina dialog belongs to the shell and outlives the level, unlike the pause, more games
    // and question dialogs.
    EXPECT_TRUE(stamina->onRoot());
    world.seconds(2.1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_FALSE(overlayOf("UIPause"));
}

TEST_F(Endings, ALevelLeftBeforeItsDialogShowsTakesThePendingDialogAlong) {
    enter(3);
    auto paused = pause();
    win();
    // The win is saved at this point and its dialog is due in 1 s. The 2.1 s after leaving run
    // well past that, so a dialog still pending would show up.
    toLabel();
    click(paused, "btnBack");
    world.seconds(2.1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_FALSE(overlayOf("UIWin"));
}

TEST_F(Endings, TheTrashConfirmationGoesWithTheLevel) {
    enter(3);
    frame->onDropOnComTrash("ball1", "comTrash");
    ASSERT_TRUE(overlayOf("UIYesNo2"));
    auto confirm = overlayOf("UIYesNo2");
    frame->DisposeCurrentLevel();
    game().ChangeSceneToMain();
    world.seconds(2.1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_TRUE(confirm->isDisposed());
}

TEST_F(Endings, ALevelStartsWithoutAnEndingId) {
    enter(3);
    // Stands for an id left over from an earlier visit. Entering level 4 must reset it to 0, or
    // the win below would be booked under ending -2.
    game().currentAchievementIndex = -2;
    enter(4);
    EXPECT_EQ(game().currentAchievementIndex, 0);
    frame->GameWinCallback();  // a level that ends without writing an id
    EXPECT_TRUE(shelltest::World::logged("\"" + key(0) + "\" is not in the endings table"));
    EXPECT_FALSE(data().getAchievementsState(key(0)));
    EXPECT_EQ(data().getAchievementsIsNew(key(0)), 0);
}

TEST_F(Endings, AnEndingMissingFromTheTableIsLoggedNotStoredButStillWinsTheLevel) {
    enter(3);  // "Audio" has no losing ending
    const int before = stamina();
    // The page decides that the level is won and the id only which ending is recorded. So level 4
    // opens and stamina is granted, while the unknown ending is logged and leaves the dialog's
    // picture and text empty.
    script->ending(-1, 4);  // the winning page with a losing id
    toLabel();
    EXPECT_TRUE(shelltest::World::logged("\"" + key(-1) + "\" is not in the endings table"));
    EXPECT_FALSE(data().getAchievementsState(key(-1)));
    EXPECT_EQ(data().getAchievementsIsNew(key(-1)), 0);
    EXPECT_EQ(data().getLevelState(4), 1);
    EXPECT_EQ(stamina(), before + 5);
    toDialog();
    ASSERT_TRUE(winDialog());
    EXPECT_EQ(winDialog()->m_imgWinContent->url(), "");
    EXPECT_EQ(winDialog()->m_txtWinContent->text(), "");
}

TEST_F(Endings, OnlyTheFirstEndingHookOfAVisitActs) {
    enter(2);
    const int before = stamina();
    frame->GameWinCallback();
    frame->GameOverCallback();
    frame->GameWinCallback();
    // The hooks were called directly, so there is no label to wait for and the dialog is due 1 s
    // from here.
    toDialog();
    EXPECT_EQ(countOf("UIWin"), 1);
    EXPECT_EQ(countOf("UILose"), 0);
    EXPECT_EQ(stamina(), before + 5);
    // The count includes the ignored calls, and won keeps the result of the first.
    EXPECT_EQ(LevelController::lastVisit().hooks, 3);
    EXPECT_TRUE(LevelController::lastVisit().won);
    EXPECT_TRUE(shelltest::World::logged("GameOverCallback: this level visit has already ended; ignored"));
    enter(2);  // a new visit may end again
    frame->GameOverCallback();
    toDialog();
    EXPECT_EQ(countOf("UILose"), 1);
}

TEST_F(Endings, AfterTheFirstEndingTheLevelStartsNoOtherPageOrEnding) {
    enter(2);
    win();
    lose();
    script->ending(-2, 3);
    // Later endings are refused before they change the page or the id: page 4 and id 1 of the win
    // remain. They also never reach the controller, hence one hook below, where direct calls would
    // each have been counted.
    EXPECT_EQ(script->m_UI_LevelCurrent->m_Content->m_c1->selectedIndex(), 4);
    EXPECT_EQ(game().currentAchievementIndex, 1);
    toLabel();
    toDialog();
    EXPECT_EQ(LevelController::lastVisit().hooks, 1);
    EXPECT_EQ(countOf("UILose"), 0);
}

}  // namespace
