/*
 * Owns the tables, carries out scene changes and shows the shared dialogs. Changes to the main
 * menu or a level put up an overlay and leave the load to a timed sequence; comics, help and the
 * end scene load directly, after any stamina effect is taken off. Dialogs are overlays on the UI
 * root, which scene changes do not clear by themselves, so whatever is put there must be closed
 * explicitly. A confirmed stamina dialog sets isTiliReward and leads, directly or through
 * adController, to callback_Reward, which grants stamina through DataController or else shows a
 * tip.
 */
#include "shell/game_controller.h"

#include <charconv>

#include "UIQuillor/UI_UITiLi.h"
#include "UIQuillor/UI_UITiLiEffect.h"
#include "UIQuillor/UI_UIWhichDay.h"
#include "UIQuillor/UI_UIYes.h"
#include "UIQuillor/UI_UIYesNo.h"
#include "UIQuillor/UI_UIYesNo2.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "shell/adapters/ad_controller.h"
#include "shell/data_controller.h"
#include "shell/language.h"
#include "shell/overlay.h"
#include "shell/scene_change.h"
#include "shell/screens/ui_uiloadingwithback.h"
#include "shell/screens/ui_uiquestion.h"
#include "shell/singleton.h"
#include "shell/sound_controller.h"
#include "tween/sequence.h"
#include "ui/package.h"
#include "ui/root.h"
#include "ui/text.h"
#include "ui/transition.h"

GameController* GameController::inst = nullptr;

namespace {
// A missing table is logged and read as an empty array, so the game starts without its rows
// instead of failing.
std::string readTable(const char* name) {
    auto text = engine::Resources::loadText(name);
    if (!text) {
        engine::Log::error(std::string("text table \"") + name + "\" is missing");
        return "[]";
    }
    return *text;
}

std::string localValue(const std::string& key) {
    return DataController::inst ? DataController::inst->getLocalValue(key) : std::string{};
}

void setText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

// What the parts above the shell registered for every change (the level
// side ends any drag there, so the next scene starts with a fresh agent).
// The item descriptions the last scene was made from go too: the next scene
// makes its own from the packed packages under its loading cover.
void sceneChanged() {
    shell::runSceneChangeHooks();
    ui::Packages::dropItemDescriptions();
}

// Covers a scene change: the load after 2 s, the overlay off 0.05 s later.
// The sequence belongs to no scene; it runs on across the load it performs.
void loadCovered(std::string scene, std::weak_ptr<ui::Object> overlay) {
    // Counted from the call, the load comes at 2 s and the uncovering is requested at 2.05 s. The
    // overlay is held weakly, so one that is already gone by then is simply skipped.
    tween::sequence()
        .interval(GameController::kCoverSeconds)
        .callback([scene] { engine::Scenes::load(scene); })
        .interval(GameController::kUncoverSeconds)
        // The cover goes only once the new scene has been drawn under it: a slow frame
        // that runs the load and the uncovering together must not show an empty screen.
        .callback([scene, overlay] {
            shell::afterSceneLoaded(scene, 2, [overlay] { GameController::closeOverlay(overlay.lock()); });
        });
}

// Logs a dialog that could not be made and passes the null on; each caller still has to check for
// it.
template <class D>
std::shared_ptr<D> made(std::shared_ptr<D> d, const char* what) {
    if (!d) engine::Log::error(std::string("the dialog ") + what + " could not be made");
    return d;
}
}  // namespace

void GameController::onCreate() {
    if (!shell::claimSingleton(inst, *this)) return;
    Language::Instance().LoadLanguageText();
    LevelScenesJson = readTable("LevelScenes");
    AchievementsJson = readTable("Achievements");
    // The level rows are parsed once and kept for lookups, while the endings stay as text and are
    // parsed on each request.
    mLevelScenesList = shell::parseLevelScenes(LevelScenesJson);
}

void GameController::onDestroy() { shell::releaseSingleton(inst, *this); }

int GameController::getCurrentLevelIndex() const {
    if (!mLevelScenes) {
        engine::Log::warning("getCurrentLevelIndex: no level has been entered; counting 0");
        return 0;
    }
    const std::string& s = mLevelScenes->Index;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "12" gives 12, but "12a" stops early and counts as 0, as
    // does an empty index.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        engine::Log::warning("getCurrentLevelIndex: level index \"" + s + "\" is not a number; counting 0");
        return 0;
    }
    return v;
}

std::string GameController::getLevelScenesName(const std::string& Index) const {
    for (auto& r : mLevelScenesList)
        if (r.Index == Index) return r.SceneName;
    return {};
}

std::optional<Achievements> GameController::getAchievementsInfo(const std::string& Index) const {
    // The loop runs on after a match, so with duplicate indexes the last record wins, whereas
    // getLevelScenesName returns the first.
    std::optional<Achievements> found;
    for (auto& r : shell::parseAchievements(AchievementsJson))
        if (r.Index == Index) found = r;
    return found;
}

// --- overlays ---

void GameController::addOverlay(const std::shared_ptr<ui::Component>& overlay) {
    if (!overlay) return;
    auto& root = ui::root();
    overlay->setSize(root.width(), root.height());
    // Must follow setSize, since it uses the resulting width. An overlay that fills the root lands
    // at 0; one that stayed 800 wide on a root of 1000 would land at 100.
    overlay->setX((root.width() - overlay->width()) * 0.5f);
    root.addChild(overlay);
}

void GameController::closeOverlay(const std::shared_ptr<ui::Object>& overlay) {
    if (!overlay) return;
    overlay->removeFromParent();
    overlay->dispose();
}

// --- scene flow ---

void GameController::ChangeSceneToMain() {
    auto overlay = made(shell::openOverlay<UIQuillor::UI_UILoadingWithBack>(), "UILoadingWithBack");
    // Only schedules the load, so the old scene stays loaded under the cover for 2 s, while the
    // scene-change hooks below run right away.
    loadCovered("Main", overlay);
    sceneChanged();
    if (overlay) overlay->Init();
}

void GameController::ChangeSceneToLevel(const std::string& levelIndex) {
    // Looked up before anything is touched, so an unknown index leaves the music, the screen and
    // the current level as they were.
    const LevelScenes* record = nullptr;
    for (auto& r : mLevelScenesList)
        if (r.Index == levelIndex) {
            record = &r;
            break;
        }
    if (!record) {
        // Loading a scene with no name would leave the player on a covered screen.
        engine::Log::error("ChangeSceneToLevel: the level table has no level \"" + levelIndex + "\"; staying here");
        return;
    }
    if (soundController::instance) soundController::instance->PlayBGM();
    auto overlay = made(shell::openOverlay<UIQuillor::UI_UIWhichDay>(), "UIWhichDay");
    // Copied, so the current level does not depend on the list. It is set before the texts that
    // read it, and getCurrentLevelIndex gives the new level from here on, 2 s before its scene
    // loads.
    mLevelScenes = *record;
    if (overlay) {
        setText(overlay->m_lblTitle, levelIndex);
        setText(overlay->m_lblLevelName, Language::Instance().LevelScenes_lenguage(*mLevelScenes, mLevelScenes->Name));
    }
    loadCovered(getLevelScenesName(levelIndex), overlay);
    sceneChanged();
}

void GameController::ChangeSceneToNextLevel() {
    // Level 20 leads to the second comic, 40 to the main menu, and other numbers up to 39 to the
    // next level, so 5 gives 6. With no level entered, 0 leads to level 1. A number above 40
    // changes nothing.
    const int n = getCurrentLevelIndex();
    if (n == 20) {
        isFromStoryList = false;
        ChangeSceneToStory(2);
    } else if (n <= 39) {
        ChangeSceneToLevel(std::to_string(n + 1));
    } else if (n == 40) {
        ChangeSceneToMain();
    }
}

// With no level entered this asks for level "0", which is logged and ignored unless the table
// holds such a row.
void GameController::ChangeSceneToReplayLevel() { ChangeSceneToLevel(std::to_string(getCurrentLevelIndex())); }

void GameController::ChangeSceneToStory(int index) {
    // The effect hangs on the UI root, or is about to, and would otherwise show over the new
    // scene, which has no cover.
    dropTiLiEffect();
    // Index 2 loads "ManHua02". The zero is fixed text, not padding, so 10 would give "ManHua010".
    engine::Scenes::load("ManHua0" + std::to_string(index));
    sceneChanged();
}

void GameController::ChangeSceneToHelp() {
    dropTiLiEffect();
    engine::Scenes::load("Help");
    sceneChanged();
}

void GameController::ChangeSceneToEnd() {
    dropTiLiEffect();
    engine::Scenes::load("EndScene");
    sceneChanged();
}

// --- common dialogs ---

void GameController::showMessage(const std::string& keyTitle, const std::string& keyMsg) {
    auto dialog = made(shell::openOverlay<UIQuillor::UI_UIYes>(), "UIYes");
    if (!dialog) return;
    setText(dialog->m_lblTitle, localValue(keyTitle));
    setText(dialog->m_lblContent, localValue(keyMsg));
    shell::closeOn(dialog->m_btnClose, dialog);
}

namespace {
// A template because the two dialog types are used through the same member names. If the dialog
// could not be made, neither callback runs, so callers must not count on getting an answer.
template <class D>
void yesNo(const std::shared_ptr<D>& dialog, const std::string& keyTitle, const std::string& keyMsg,
           std::function<void()> ok, std::function<void()> no) {
    if (!dialog) return;
    setText(dialog->m_lblTitle, localValue(keyTitle));
    setText(dialog->m_lblContent, localValue(keyMsg));
    shell::closeOn(dialog->m_btnNo, dialog, std::move(no));
    shell::closeOn(dialog->m_btnYes, dialog, std::move(ok));
}
}  // namespace

void GameController::showYNMessage2(const std::string& keyTitle, const std::string& keyMsg,
                                   std::function<void()> callback_btnOK, std::function<void()> callback_btnNo) {
    yesNo(made(shell::openOverlay<UIQuillor::UI_UIYesNo2>(), "UIYesNo2"), keyTitle, keyMsg, std::move(callback_btnOK),
          std::move(callback_btnNo));
}

void GameController::showYNMessage(const std::string& keyTitle, const std::string& keyMsg,
                                  std::function<void()> callback_btnOK, std::function<void()> callback_btnNo) {
    yesNo(made(shell::openOverlay<UIQuillor::UI_UIYesNo>(), "UIYesNo"), keyTitle, keyMsg, std::move(callback_btnOK),
          std::move(callback_btnNo));
}

void GameController::ShowTiLINotEnough() {
    // Opened under a fixed name so that callback_Reward can find it when a reward arrives without
    // a confirmation.
    auto dialog = made(shell::openOverlay<UIQuillor::UI_UITiLi>(kTiLiDialogName), "UITiLi");
    if (!dialog) return;
    shell::closeOn(dialog->m_btnNo, dialog);
    if (!dialog->m_btnYes) return;
    // The handler is stored in the dialog's own button; a shared pointer in it would make the
    // dialog keep itself alive.
    std::weak_ptr<UIQuillor::UI_UITiLi> w = dialog;
    dialog->m_btnYes->onClick().add([w] {
        auto d = w.lock();
        // One confirmation per dialog: a second tap before the reward arrives
        // must not grant it twice.
        if (!d || d->isDisposed() || !d->touchable() || !GameController::inst) return;
        // Blocks further taps and also serves as the mark of a confirmed dialog, which the test
        // above reads.
        d->setTouchable(false);
        auto& game = *GameController::inst;
        // Set before the dispatch below, which reads it to choose between stamina and a tip.
        game.isTiliReward = true;
        game.confirmedTiLi_ = d;
        if (adController::instance)
            adController::instance->callback_video();
        else
            game.callback_Reward();
    });
}

void GameController::effectTiLi(int num) {
    if (num == 0) return;
    // Recorded before the effect is made, so the change counts even when nothing can be shown.
    lastTiLiEffect = num;
    ++tiliEffectsShown;
    auto effect = made(UIQuillor::UI_UITiLiEffect::CreateInstance(), "UITiLiEffect");
    if (!effect) return;
    // Kept weakly so that dropTiLiEffect can reach the effect without prolonging its life.
    tiliEffect_ = effect;
    effect->setName(kTiLiEffectName);
    auto& root = ui::root();
    effect->setSize(root.width(), root.height());
    effect->setX((root.width() - effect->width()) * 0.5f);
    // Only a gain needs its sign added: 5 shows "+5", while to_string already gives "-5" for a
    // loss.
    setText(effect->m_ntili, num > 0 ? "+" + std::to_string(num) : std::to_string(num));
    if (effect->m_t1) effect->m_t1->play();
    // The sequence owns the effect until it is disposed.
    tween::sequence()
        .interval(kEffectShowAfter)
        .callback([effect] {
            // dropTiLiEffect may have disposed of it during the first 0.05 s; adding it then would
            // put a dead object on the root.
            if (!effect->isDisposed()) ui::root().addChild(effect);
        })
        .interval(kEffectStays)
        .callback([effect] { closeOverlay(effect); });
}

void GameController::dropTiLiEffect() {
    // Disposed before it is added, it is never added.
    if (auto effect = tiliEffect_.lock()) closeOverlay(effect);
    tiliEffect_.reset();
}

void GameController::showTips(int c_num) {
    const std::string& scene = engine::Scenes::activeName();
    const std::string key = shell::levelKeyOfScene(scene);
    if (key.empty()) {
        engine::Log::warning("showTips: the scene \"" + scene + "\" is not a level; no tip shown");
        return;
    }
    auto* data = DataController::inst;
    const int state = data ? data->getLevelTipsState(key) : 0;
    // The state moves one step at a time, from 0 to 1 with tip 1 and from 1 to 2 with tip 2.
    // Asking for tip 2 at state 0 shows its text but stores nothing, and repeating tip 1 never
    // lowers the state.
    if (c_num == 1 && state == 0 && data) data->setLevelTipsState(key, 1);
    if (c_num == 2 && state == 1 && data) data->setLevelTipsState(key, 2);
    if (c_num == 3) {
        engine::Log::info("错误 去掉了 视频显示");
        return;
    }
    auto dialog = made(shell::openOverlay<UIQuillor::UI_UIYes>(), "UIYes");
    if (!dialog) return;
    // The text is looked up under the lowercased key, the state above under the key as it is.
    // Without a DataController the dialog opens with empty text.
    setText(dialog->m_lblContent, data ? data->getLevelTip(shell::lowerAscii(key), c_num) : std::string{});
    shell::closeOn(dialog->m_btnClose, dialog);
}

void GameController::callback_Reward() {
    if (isTiliReward) {
        // Cleared at once, not after the delay, so the next reward counts as a tip unless stamina
        // is confirmed again.
        isTiliReward = false;
        std::weak_ptr<ui::Component> confirmed = confirmedTiLi_;
        // Decided now: once the confirmed dialog is gone, the lookup by name
        // would close another stamina dialog that nobody confirmed.
        const bool byDialog = !confirmed.expired();
        confirmedTiLi_.reset();
        tween::sequence().interval(kRewardDelay).callback([confirmed, byDialog] {
            // Granted whether or not the dialog still exists; what follows only closes it.
            if (DataController::inst) DataController::inst->setTiLi(10);
            // The very dialog that was confirmed; the lookup by name only when
            // the reward came some other way.
            auto dialog = confirmed.lock();
            // If the confirmed dialog went away during the delay, byDialog is true and the lookup
            // is skipped, so a newer stamina dialog stays open.
            if (!dialog && !byDialog) dialog = ui::root().getChildAs<ui::Component>(kTiLiDialogName);
            if (!dialog || dialog->isDisposed()) return;
            // Closes through the dialog's own button, so the same handler runs as for a tap on it.
            if (auto no = dialog->getChild("btnNo"))
                no->onClick().call();
            else
                closeOverlay(dialog);
        });
        return;
    }
    // The tip index is read when the delay ends, so a change made within those 0.016 s still
    // counts.
    tween::sequence().interval(kRewardDelay).callback([] {
        if (!GameController::inst) return;
        // Comes before the button update, so the question dialog is refreshed after the new tip
        // state has been stored.
        GameController::inst->showTips(GameController::inst->tipsIndex);
        // The question dialog may have been closed within the delay.
        if (auto q = ui::root().getChildAs<UIQuillor::UI_UIQuestion>(kQuestionDialogName)) q->updateQuestionButtons();
    });
}
