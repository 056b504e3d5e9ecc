// The endings of a level and the dialogs a player opens inside one: win,
// lose, rate, pause, question (tips) and more games.
#include <algorithm>
#include <string>

#include "UIQuillor/UI_UILose.h"
#include "UIQuillor/UI_UIMoreGames.h"
#include "UIQuillor/UI_UIPause.h"
#include "UIQuillor/UI_UIRate.h"
#include "UIQuillor/UI_UIWin.h"
#include "UIQuillor/UI_imgIsNew.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "level/level_controller.h"
#include "shell/adapters/ad_controller.h"
#include "shell/adapters/rate_controller.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/language.h"
#include "shell/prefs.h"
#include "shell/screens/ui_uiquestion.h"
#include "shell/sound_controller.h"
#include "shell/tables.h"
#include "shell/timer.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/loader.h"
#include "ui/root.h"
#include "ui/text.h"

namespace {

// Lives at file level, not in the controller, so lastVisit() can still read it after the
// controller is gone. One record serves every level, and startEndings() clears it.
LevelController::EndingVisit g_visit;

constexpr float kDialogDelay = 1.0f;
// Counted from the same moment as kDialogDelay: the win dialog joins the root at 1.0 s and the
// rate dialog 0.05 s later, so the rate dialog lies on top. Keep this the larger of the two.
constexpr float kRateDelay = 1.05f;
constexpr int kCharge = 5;
// Equal to kCharge, so a win followed by Next or Replay asks for as much stamina as it gave.
constexpr int kWinGain = 5;
constexpr int kRateGain = 10;
constexpr int kLastLevel = 40;

const char* const kWinName = "m_UI_UIWin";
const char* const kPauseName = "m_UI_UIPause";

void infeed() {
    if (adController::instance) adController::instance->request_InfeedAd();
}
void hideInfeed() {
    if (adController::instance) adController::instance->request_hide_InfeedAd();
}

// Sized to the root and centred, not yet on it.
void fitToRoot(ui::Component& dialog) {
    // The width is read back after setSize, so a dialog that accepts the root's width ends at x 0,
    // and one that keeps its own is centred. The y position is left alone.
    const auto& root = ui::root();
    dialog.setSize(root.width(), root.height());
    dialog.setX((root.width() - dialog.width()) * 0.5f);
}

void addToRoot(const std::shared_ptr<ui::Component>& dialog) {
    fitToRoot(*dialog);
    ui::root().addChild(dialog);
}

int levelNumber() { return GameController::inst ? GameController::inst->getCurrentLevelIndex() : 0; }

// "<level key>_<ending id>", the id with its sign.
std::string currentAchievementKey() {
    // Without a GameController the id is 0, which no ending uses. Ending -2 gives a key that ends
    // in "_-2".
    const int id = GameController::inst ? GameController::inst->currentAchievementIndex : 0;
    return shell::achievementKey(shell::levelKeyOfScene(engine::Scenes::activeName()), id);
}

// The stamina charge of a button that leads on; refused: the stamina dialog.
bool charge() {
    // setTiLi both tests and takes: its result tells whether the 5 points could be charged. A
    // missing DataController counts as a refusal.
    if (DataController::inst && DataController::inst->setTiLi(-kCharge)) return true;
    if (GameController::inst) GameController::inst->ShowTiLINotEnough();
    return false;
}

void setText(const std::shared_ptr<ui::TextField>& t, const std::string& text) {
    if (t) t->setText(text);
}

// Picture and text of the ending record (empty for a key the table lacks);
// whether the key is in the table.
bool showRecord(const std::string& key, const std::shared_ptr<ui::Loader>& picture,
                const std::shared_ptr<ui::TextField>& text) {
    // A missing GameController is handled like a key the table lacks: the picture and text are
    // cleared, and the caller learns from the false result not to record the ending.
    auto record = GameController::inst ? GameController::inst->getAchievementsInfo(key) : std::nullopt;
    if (!record) {
        engine::Log::error("ending \"" + key + "\" is not in the endings table; it is not recorded");
        if (picture) picture->setUrl("");
        setText(text, "");
        return false;
    }
    if (picture) picture->setUrl(record->TipURL);
    setText(text, Language::Instance().Achievements_lenguage(*record, record->Content));
    return true;
}

}  // namespace

const LevelController::EndingVisit& LevelController::lastVisit() { return g_visit; }

// Has to run before a visit's first ending, because takeEnding() turns every ending away while the
// latch is still set.
void LevelController::startEndings() {
    // No ending id is 0: an ending without its own id cannot pass for an
    // earlier level's.
    if (GameController::inst) GameController::inst->currentAchievementIndex = 0;
    m_endingTaken = false;
    g_visit = {};
}

bool LevelController::takeEnding(bool won, const char* hook) {
    // Counted ahead of the latch test, so ignored calls show up too: a win hook followed by a lose
    // hook leaves hooks at 2, while won and achievementIndex still describe the win.
    ++g_visit.hooks;
    if (m_endingTaken) {
        engine::Log::warning(std::string(hook) + ": this level visit has already ended; ignored");
        return false;
    }
    m_endingTaken = true;
    g_visit.won = won;
    // LevelScript::ending() stores this id before it starts the ending page, so it is already in
    // place when the page's hook arrives here.
    g_visit.achievementIndex = GameController::inst ? GameController::inst->currentAchievementIndex : 0;
    return true;
}

void LevelController::trackOverlay(const std::shared_ptr<ui::Object>& overlay) {
    if (!overlay) return;
    // Each opening of a dialog adds an entry, so dead and disposed ones are dropped here to keep
    // the list from growing through a long visit.
    std::erase_if(m_levelOverlays, [](const std::weak_ptr<ui::Object>& w) {
        auto o = w.lock();
        return !o || o->isDisposed();
    });
    m_levelOverlays.push_back(overlay);
}

void LevelController::closeLevelOverlays() {
    // The list is moved out before the loop, so a close that comes back to this controller cannot
    // change the vector being walked. The clear() gives the moved-from member a definite empty
    // state.
    auto overlays = std::move(m_levelOverlays);
    m_levelOverlays.clear();
    for (auto& w : overlays) GameController::closeOverlay(w.lock());
}

// Covers a scene that goes away without leaveLevel(). After leaveLevel() the list is already empty
// and this does nothing.
void LevelController::onDestroy() { closeLevelOverlays(); }

void LevelController::leaveLevel() {
    // The dialogs are children of the UI root, not of the level view, so disposing the view would
    // not take them along.
    closeLevelOverlays();
    if (DisposeCurrentLevel) DisposeCurrentLevel();
}

// Wires a button that leaves the level. The dialog comes in as a weak pointer because the handler
// is stored on one of that dialog's own buttons; a shared pointer would make the dialog keep
// itself alive.
void LevelController::leaveOn(const std::shared_ptr<ui::Object>& button, std::weak_ptr<ui::Object> dialog, bool costs,
                              std::function<void()> change) {
    if (!button) return;
    engine::Ref<LevelController> self(this);
    button->onClick().add([self, dialog = std::move(dialog), costs, change = std::move(change)] {
        // The controller is tested first so that no stamina is taken for a level already gone. The
        // charge comes before any closing: when it is refused, the dialog and the level stay as
        // they were.
        if (!self || (costs && !charge())) return;
        GameController::closeOverlay(dialog.lock());
        hideInfeed();
        self->leaveLevel();
        // The change callbacks use GameController::inst without a test of their own, so this check
        // must stay in front of them.
        if (GameController::inst) change();
    });
}

void LevelController::showInter() {
    if (adController::instance) adController::instance->showInter();
}

// Endings ----------------------------------------------------------------------

void LevelController::showEndingDialogLater(const std::shared_ptr<ui::Component>& dialog, bool won) {
    fitToRoot(*dialog);
    trackOverlay(dialog);
    // The task holds the dialog until it is shown (or the level goes).
    Timer::Schedule(this, kDialogDelay, [dialog, won] {
        // A dialog disposed during the wait is not shown, and neither its sound nor the ad request
        // follows.
        if (dialog->isDisposed()) return;
        ui::root().addChild(dialog);
        if (auto* sound = soundController::instance) won ? sound->PlayGameWin() : sound->PlayGameOver();
        infeed();
    });
}

// Reached from the "gamewin" hook that LevelScript::hookEndings() sets. The latch comes first, so
// a repeated hook cannot report, record or pay the win twice.
void LevelController::GameWinCallback() {
    if (!takeEnding(true, "GameWinCallback")) return;
    const int n = levelNumber();
    if (umengController::instance) umengController::instance->FinishLevel(std::to_string(n));
    showInter();

    auto dialog = UIQuillor::UI_UIWin::CreateInstance();
    if (!dialog) {
        engine::Log::error("GameWinCallback: the win dialog cannot be built");
        return;
    }
    dialog->setName(kWinName);

    auto* data = DataController::inst;
    // Reports a milestone only while the next level's state is not yet 1, so it must stay ahead of
    // LevelPassed() below. Level 1 gives "stage1", level 19 "stage20" and level 39 "stage40".
    if ((n == 1 || n == 19 || n == 39) && data && data->getLevelState(n + 1) != 1 && adController::instance)
        adController::instance->request_recordEvent("stage" + std::to_string(n == 1 ? 1 : n + 1));

    showEndingDialogLater(dialog, true);
    std::weak_ptr<UIQuillor::UI_UIWin> weak = dialog;

    leaveOn(dialog->m_btnBack, weak, false, [] { GameController::inst->ChangeSceneToMain(); });
    leaveOn(dialog->m_btnReplay, weak, true, [] { GameController::inst->ChangeSceneToReplayLevel(); });
    // The level number is the one read at the win: 40 goes to the end scene, while 39 still goes
    // to the next level.
    leaveOn(dialog->m_btnNext, weak, true, [n] {
        // The last level's win ends the story.
        if (n == kLastLevel)
            GameController::inst->ChangeSceneToEnd();
        else
            GameController::inst->ChangeSceneToNextLevel();
    });

    const std::string key = currentAchievementKey();
    const bool known = showRecord(key, dialog->m_imgWinContent, dialog->m_txtWinContent);
    // Has to read the state before it is set to 1 below, or the badge would never show for a
    // first-time ending. Without a DataController the badge is shown.
    if (dialog->m_imgIsNew) dialog->m_imgIsNew->setVisible(!(data && data->getAchievementsState(key)));
    if (data) {
        // An unknown key skips only the ending's record; the level still counts as passed and the
        // stamina is still paid.
        if (known) {
            data->setAchievementsState(key, 1);
            data->setAchievementsIsNew(key, 1);
        }
        data->LevelPassed();
        data->setTiLi(kWinGain);
    }

    if (n == 5 && !Prefs::IsRated()) {
        engine::Ref<LevelController> self(this);
        // Holds the level's input for the 1.05 s until the rate dialog is due.
        lockLevel();
        Timer::Schedule(this, kRateDelay, [self] {
            if (!self) return;
            // Unlocked before the dialog is built, so a failed build cannot leave the level
            // blocked.
            self->unlockLevel();
            auto rate = UIQuillor::UI_UIRate::CreateInstance();
            if (!rate) {
                engine::Log::error("GameWinCallback: the rate dialog cannot be built");
                return;
            }
            addToRoot(rate);
            self->trackOverlay(rate);
            std::weak_ptr<UIQuillor::UI_UIRate> weakRate = rate;
            if (rate->m_btnClose)
                rate->m_btnClose->onClick().add([weakRate] {
                    GameController::closeOverlay(weakRate.lock());
                    if (rateController::instance) rateController::instance->rateInGame();
                    if (DataController::inst) DataController::inst->setTiLi(kRateGain);
                    // Stored so that winning level 5 again neither asks nor pays the 10 points a
                    // second time.
                    Prefs::IsRated(true);
                });
        });
    }
}

// Runs in the same order as the win, but pays no stamina and does not mark the level as passed.
void LevelController::GameOverCallback() {
    if (!takeEnding(false, "GameOverCallback")) return;
    const int n = levelNumber();
    if (umengController::instance) umengController::instance->FailLevel(std::to_string(n));
    showInter();

    auto dialog = UIQuillor::UI_UILose::CreateInstance();
    if (!dialog) {
        engine::Log::error("GameOverCallback: the lose dialog cannot be built");
        return;
    }
    showEndingDialogLater(dialog, false);
    std::weak_ptr<UIQuillor::UI_UILose> weak = dialog;

    engine::Ref<LevelController> self(this);
    leaveOn(dialog->m_btnBack, weak, false, [] { GameController::inst->ChangeSceneToMain(); });
    leaveOn(dialog->m_btnReplay, weak, true, [] { GameController::inst->ChangeSceneToReplayLevel(); });
    if (dialog->m_btnShowTips)
        dialog->m_btnShowTips->onClick().add([self] {
            if (!self) return;
            // The lose dialog stays open beneath the question dialog. Its ad is hidden first
            // because configQuestion() requests one again.
            hideInfeed();
            self->configQuestion();
        });

    const std::string key = currentAchievementKey();
    const bool known = showRecord(key, dialog->m_imgLoseContent, dialog->m_txtLoseContent);
    auto* data = DataController::inst;
    // Read once before the write below, since both the badge and the decision to write depend on
    // the earlier state.
    const bool reached = data && data->getAchievementsState(key);
    if (dialog->m_imgIsNew) dialog->m_imgIsNew->setVisible(!reached);
    if (data && known) {
        if (!reached) data->setAchievementsState(key, 1);
        // Written on every known loss, including an ending reached before; a win stores 1 here
        // instead.
        data->setAchievementsIsNew(key, -1);
    }
}

// Dialogs from the HUD -----------------------------------------------------------

void LevelController::onBtnPauseClicked(ui::EventContext&) {
    infeed();
    auto dialog = UIQuillor::UI_UIPause::CreateInstance();
    if (!dialog) {
        engine::Log::error("onBtnPauseClicked: the pause dialog cannot be built");
        return;
    }
    dialog->setName(kPauseName);
    addToRoot(dialog);
    trackOverlay(dialog);
    if (GameController::inst && GameController::inst->mLevelScenes)
        setText(dialog->m_lblTitle, GameController::inst->mLevelScenes->Index);

    std::weak_ptr<UIQuillor::UI_UIPause> weak = dialog;
    if (dialog->m_btnClose)
        dialog->m_btnClose->onClick().add([weak] {
            GameController::closeOverlay(weak.lock());
            hideInfeed();
        });
    leaveOn(dialog->m_btnBack, weak, false, [] { GameController::inst->ChangeSceneToMain(); });
    // Restarting costs 5 points, going back costs none. If the charge is refused, the pause dialog
    // stays open.
    leaveOn(dialog->m_btnRestart, weak, true, [] { GameController::inst->ChangeSceneToReplayLevel(); });
    if (PauseClicked) PauseClicked();
}

void LevelController::onBtnQuestionClicked(ui::EventContext&) { configQuestion(); }

// Shared by the HUD's question button and the lose dialog's tips button, so it may open during
// play or after the level has ended.
void LevelController::configQuestion() {
    auto dialog = UIQuillor::UI_UIQuestion::CreateInstance();
    if (!dialog) {
        engine::Log::error("configQuestion: the question dialog cannot be built");
        return;
    }
    dialog->setName(UIQuillor::UI_UIQuestion::kRootName);
    dialog->Init();
    addToRoot(dialog);
    trackOverlay(dialog);
    infeed();

    engine::Ref<LevelController> self(this);
    std::weak_ptr<UIQuillor::UI_UIQuestion> weak = dialog;
    if (dialog->m_btnClose)
        dialog->m_btnClose->onClick().add([weak] {
            GameController::closeOverlay(weak.lock());
            hideInfeed();
        });
    if (dialog->m_btnTip01)
        dialog->m_btnTip01->onClick().add([self] {
            if (self) self->clickTips(1);
        });
    if (dialog->m_btnTip02)
        dialog->m_btnTip02->onClick().add([self] {
            if (self) self->clickTips(2);
        });
}

void LevelController::clickTips(int index) {
    hideInfeed();
    if (!GameController::inst) return;
    // Set before the call, so the tip number is already in place for whatever the reward callback
    // does. The question dialog is not closed here.
    GameController::inst->tipsIndex = index;
    GameController::inst->callback_Reward();
}

void LevelController::MoreGamesClick() {
    auto dialog = UIQuillor::UI_UIMoreGames::CreateInstance();
    if (!dialog) {
        engine::Log::error("MoreGamesClick: the more-games dialog cannot be built");
        return;
    }
    m_UI_UIMoreGames = dialog;
    addToRoot(dialog);
    trackOverlay(dialog);
    std::weak_ptr<UIQuillor::UI_UIMoreGames> weak = dialog;
    if (dialog->m_btnClose) dialog->m_btnClose->onClick().add([weak] { GameController::closeOverlay(weak.lock()); });
    auto& language = Language::Instance();
    // The list gets one item per entry of imgTexture, so an empty vector leaves it empty.
    if (dialog->m_n74) dialog->m_n74->setNumItems(static_cast<int>(language.imgTexture.size()));
    language.SetRecommendIdxList();
}

// No cross-promotion entries are ever loaded, so the list has no items to click.
void LevelController::BoxSet(ui::EventContext&) {}
