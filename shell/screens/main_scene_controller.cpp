/*
 * Builds the main menu as an overlay on the UI root and turns its taps into level starts, dialogs
 * and scene changes. The overlay is made once at start and filled from DataController and the
 * stored preferences. From then on, each level button's controller page is the state of the menu:
 * 0 can be selected, 1 is selected, and anything else is locked. Handlers hold the component
 * through a checked reference and the dialogs weakly, so a late tap finds nothing to act on. Paths
 * that leave the scene also drop the overlay, after which the methods that need it return early.
 */
#include "shell/screens/main_scene_controller.h"

#include "RulesFit/UI_UIAgeFit.h"
#include "UIQuillor/UI_UIAbout.h"
#include "UIQuillor/UI_UILanguage.h"
#include "UIQuillor/UI_btnLevelInGList.h"
#include "UIQuillor/UI_xunzhangItem.h"
#include "engine/app.h"
#include "engine/log.h"
#include "shell/adapters/ad_controller.h"
#include "shell/adapters/log.h"
#include "shell/app_enter_scene_controller.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/guarded.h"
#include "shell/language.h"
#include "shell/overlay.h"
#include "shell/packages.h"
#include "shell/prefs.h"
#include "shell/screens/ui_tilipanel.h"
#include "shell/screens/ui_uiachievement.h"
#include "shell/screens/ui_uiseting.h"
#include "shell/screens/ui_uistorys.h"
#include "shell/sound_controller.h"
#include "ui/controller.h"
#include "ui/event.h"
#include "ui/list.h"
#include "ui/root.h"
#include "ui/text.h"

namespace {
// Names given to these two overlays on the root, so that code without a pointer to them can find
// them there.
constexpr const char* kStorysName = "UI_UIStorys";
constexpr const char* kAchievementName = "UI_UIAchievement";

using Level = UIQuillor::UI_btnLevelInGList;

// Calls fn on each direct child that is a level button, in child order; a null list and children
// of another type are skipped. Numbering, resetting and filling all go through here, so they agree
// on what counts as a level.
template <class Fn>
void forEachLevel(ui::List* list, Fn fn) {
    if (!list) return;
    for (auto& child : list->children())
        if (auto item = std::dynamic_pointer_cast<Level>(child)) fn(*item);
}
}  // namespace

void MainSceneController::onCreate() {
    // Again in this scene: after a language change the package was re-added.
    shell::addPackage("UIQuillor");
}

void MainSceneController::onDestroy() {
    // The menu never outlives its scene.
    if (m_UI_UIMain) closeMainOverlay();
}

// Opens the menu, wires its buttons, then fills it. The level pages must be set before
// itemStateUpdate runs, because that call works on the pages it finds.
void MainSceneController::onStart() {
    m_UI_UIMain = shell::openOverlay<UIQuillor::UI_UIMain>();
    if (!m_UI_UIMain) {
        engine::Log::error("the main menu UIMain could not be made");
        return;
    }
    if (soundController::instance) soundController::instance->PlayBGM();

    auto& m = *m_UI_UIMain;
    // A button missing from the package is skipped, so the remaining ones still work. The handler
    // is a template parameter because each guarded call has its own closure type.
    auto wire = [](const std::shared_ptr<UIQuillor::UI_Button>& b, auto handler) {
        if (b) b->onClick().add(handler);
    };
    wire(m.m_btnSetting, shell::guarded(this, &MainSceneController::OnBtnSettingCallback));
    wire(m.m_btnLenguage, shell::guarded(this, &MainSceneController::OnBtnLenguageCallback));
    wire(m.m_btnStory, shell::guarded(this, &MainSceneController::OnBtnStoryCallback));
    wire(m.m_btnAbout, shell::guarded(this, &MainSceneController::OnBtnAboutCallback));
    wire(m.m_btnHowToPlay, shell::guarded(this, &MainSceneController::OnBtnHowToPlayCallback));
    wire(m.m_btnStart, shell::guarded(this, &MainSceneController::OnBtnStartCallback));
    wire(m.m_btnAchieve, shell::guarded(this, &MainSceneController::OnBtnAchieveCallback));
    wire(m.m_btnReturn2, shell::guarded(this, &MainSceneController::OnBtnSelectCheckCallback));
    wire(m.m_btnStartChapter1, shell::guarded(this, &MainSceneController::OnClickedChapter));
    wire(m.m_btnStartChapter2, shell::guarded(this, &MainSceneController::OnClickedChapter2));
    if (m.m_btnCADPA) {
        // A plain button has no children to be hit by; its own area takes the tap.
        m.m_btnCADPA->setOpaque(true);
        m.m_btnCADPA->onClick().set(shell::guarded(this, &MainSceneController::OnBtnCADPACallback));
    }

    initLevelItems();
    itemStateUpdate();
    updateRedPoint();
    if (m.m_n108) m.m_n108->Init();
    // EndSceneController stores this flag when the end scene starts, so the medal shows from the
    // next time the menu is built.
    if (Prefs::IsXunZhangGet() && m.m_nxunzhang && m.m_nxunzhang->m_c1) m.m_nxunzhang->m_c1->setSelectedIndex(1);
    if (adController::instance) adController::instance->request_banner();
}

// Numbers the buttons consecutively from `first` and sets each one's page from its stored state.
// With first = 21, the third level button gets 21 + 2 = 23. Call it once per list: it also adds
// the click handler, and with two handlers a single tap would select the level and start it at
// once.
void MainSceneController::fillLevelList(ui::List* list, int first) {
    if (!list) return;
    int i = 0;
    forEachLevel(list, [&](Level& item) {
        const std::string number = std::to_string(first + i);
        if (item.m_txtLevelNum) item.m_txtLevelNum->setText(number);
        if (item.m_txtLevelNum2) item.m_txtLevelNum2->setText(number);
        // Without a DataController each level gets page 4, which itemLevelClicked treats as
        // locked.
        const int state = DataController::inst ? DataController::inst->getLevelState(first + i) : 4;
        if (item.m_c1) item.m_c1->setSelectedIndex(state);
        ++i;
    });
    list->onClickItem().add(shell::guarded(this, &MainSceneController::itemLevelClicked));
}

void MainSceneController::initLevelItems() {
    if (!m_UI_UIMain) return;
    fillLevelList(m_UI_UIMain->m_glistLevels.get(), 1);
    fillLevelList(m_UI_UIMain->m_glistLevels2.get(), 21);
}

// Clears the selection in both lists, so at most one level is selected across the chapters. With
// isOpenAll set, each page becomes 0, which unlocks locked levels too: page 4 turns into 0 and the
// next tap selects it.
void MainSceneController::itemStateUpdate() {
    if (!m_UI_UIMain) return;
    auto reset = [](Level& item) {
        if (!item.m_c1) return;
        if (item.m_c1->selectedIndex() == 1) item.m_c1->setSelectedIndex(0);
        if (AppEnterSceneController::isOpenAll) item.m_c1->setSelectedIndex(0);
    };
    forEachLevel(m_UI_UIMain->m_glistLevels.get(), reset);
    forEachLevel(m_UI_UIMain->m_glistLevels2.get(), reset);
}

// Acts on the page of the tapped button: 0 selects it, 1 starts the level, others do nothing.
// `item` is a strong reference, so the button object lasts until the end of the call even though
// the menu is closed on the way.
void MainSceneController::itemLevelClicked(ui::EventContext& context) {
    auto* obj = context.dataAs<std::shared_ptr<ui::Object>>();
    auto item = obj ? std::dynamic_pointer_cast<Level>(*obj) : nullptr;
    if (!item || !item->m_c1) return;
    const std::string number = item->m_txtLevelNum ? item->m_txtLevelNum->text() : std::string{};
    ETModel::Log::Info(number);
    switch (item->m_c1->selectedIndex()) {
    case 0:
        // The old selection has to go first; in the reverse order the reset would clear the new
        // one as well, and no level could ever be started.
        itemStateUpdate();
        item->m_c1->setSelectedIndex(1);
        return;
    case 1: {
        auto* game = GameController::inst;
        auto* data = DataController::inst;
        if (!game || !data) {
            engine::Log::error("a level was asked for without GameController or DataController");
            return;
        }
        // A level the table does not hold would cost stamina and lead nowhere.
        if (game->getLevelScenesName(number).empty()) {
            engine::Log::warning("level " + number + " is not in the level table; nothing is charged");
            return;
        }
        // Asks for a change of -5. On refusal the menu stays open and the level stays selected, so
        // a later tap tries again.
        if (!data->setTiLi(-kLevelCost)) {
            game->ShowTiLINotEnough();
            return;
        }
        // Level 1 leads to the first comic until that comic is marked as played; after that it
        // starts directly like the others.
        if (number == "1" && !Prefs::IsStory01Played()) {
            game->isFromStoryList = false;
            game->ChangeSceneToStory(1);
        } else {
            game->ChangeSceneToLevel(number);
        }
        closeMainOverlay();
        return;
    }
    default: return;  // locked
    }
}

// Shows the dot when at least one stored mark is 1 or -1; other numbers and non-integer values
// don't count. Marks of 0, 1 and -1 give won = 1 and lost = 1, so it shows; marks of 0 alone hide
// it.
void MainSceneController::updateRedPoint() {
    if (!m_UI_UIMain || !m_UI_UIMain->m_RedPointTip) return;
    int won = 0;
    int lost = 0;
    // Keep this in a named variable: items() refers to the json object, and a temporary would be
    // gone before the loop runs.
    const auto marks = DataController::readMap("AchievementsIsNew");
    for (auto& [key, v] : marks.items()) {
        if (!v.is_number_integer()) continue;
        if (v.get<long long>() == 1) ++won;
        if (v.get<long long>() == -1) ++lost;
    }
    auto& tip = *m_UI_UIMain->m_RedPointTip;
    if (won >= 1 || lost >= 1) {
        tip.setVisible(true);
        if (tip.m_lblNum) tip.m_lblNum->setVisible(false);
    } else {
        tip.setVisible(false);
    }
}

// Resetting the pointer tells the rest of the class that the menu is gone, and keeps onDestroy
// from closing it a second time after a scene change.
void MainSceneController::closeMainOverlay() {
    GameController::closeOverlay(m_UI_UIMain);
    m_UI_UIMain.reset();
}

void MainSceneController::OnBtnSettingCallback() {
    auto dialog = shell::openOverlay<UIQuillor::UI_UISeting>();
    if (!dialog) return;
    m_UI_UISeting = dialog;
    dialog->Init();
    shell::closeOn(dialog->m_btnClose, dialog);
    if (dialog->m_btnLan) {
        // The button belongs to the dialog, so a strong pointer in its handler would form a cycle
        // and keep the dialog alive.
        std::weak_ptr<UIQuillor::UI_UISeting> w = dialog;
        engine::Ref<MainSceneController> self(this);
        dialog->m_btnLan->onClick().add([w, self] {
            GameController::closeOverlay(w.lock());
            if (auto* s = self.get()) s->OnBtnLenguageClick();
        });
    }
}

void MainSceneController::OnBtnLenguageCallback() { OnBtnLenguageClick(); }

void MainSceneController::OnBtnLenguageClick() {
    auto dialog = shell::openOverlay<UIQuillor::UI_UILanguage>();
    if (!dialog) return;
    m_UI_UILanguage = dialog;
    shell::closeOn(dialog->m_btnClose, dialog);
    if (!dialog->m_n74) return;
    std::weak_ptr<UIQuillor::UI_UILanguage> w = dialog;
    engine::Ref<MainSceneController> self(this);
    dialog->m_n74->onClickItem().add([w, self](ui::EventContext& c) {
        auto d = w.lock();
        auto* obj = c.dataAs<std::shared_ptr<ui::Object>>();
        if (!d || !obj || !*obj || !d->m_n74) return;
        // The index is read while the item is still in the list, before the dialog is closed. The
        // menu is closed next, because LoadLanguageText rebuilds the package its objects come
        // from.
        const int index = d->m_n74->childIndex(**obj);
        GameController::closeOverlay(d);
        if (auto* s = self.get()) s->closeMainOverlay();
        Language::Instance().LoadLanguageText(index);
    });
}

void MainSceneController::OnBtnStoryCallback() {
    auto list = shell::openOverlay<UIQuillor::UI_UIStorys>(kStorysName);
    if (!list) return;
    m_UI_UIStorys = list;
    list->Init();
    shell::closeOn(list->m_btnClose, list);
}

void MainSceneController::OnBtnAboutCallback() {
    auto dialog = shell::openOverlay<UIQuillor::UI_UIAbout>();
    if (!dialog) return;
    m_UI_UIAbout = dialog;
    shell::closeOn(dialog->m_btnNo, dialog);
    if (dialog->m_n62)
        dialog->m_n62->onClick().add([] {
            const std::string url = engine::Settings::get("socialPageUrl");
            if (url.empty()) {
                engine::Log::warning("the setting socialPageUrl is empty; the page is not opened");
                return;
            }
            if (engine::App::openUrl(url)) return;
            engine::Log::warning("the social page could not be opened");
            if (GameController::inst) GameController::inst->showMessage("notice", "cannotopenpage");
        });
}

void MainSceneController::OnBtnHowToPlayCallback() {
    if (GameController::inst) GameController::inst->ChangeSceneToHelp();
    closeMainOverlay();
}

void MainSceneController::OnBtnAchieveCallback() {
    auto screen = shell::openOverlay<UIQuillor::UI_UIAchievement>(kAchievementName);
    if (!screen) return;
    m_UI_UIAchievement = screen;
    if (screen->m_btnReturn) screen->m_btnReturn->onClick().add(shell::guarded(this, &MainSceneController::OnBtnReturnCallback));
    std::weak_ptr<UIQuillor::UI_UIAchievement> w = screen;
    // Init runs 0.016 s after opening; if the screen has been destroyed by then, the weak pointer
    // is empty and nothing happens.
    after(kAchievementInitDelay, [w] {
        if (auto s = w.lock()) s->Init();
    });
}

// Reads the marks again, so the menu's dot matches what is stored when the achievements screen
// closes.
void MainSceneController::OnBtnReturnCallback() {
    updateRedPoint();
    GameController::closeOverlay(m_UI_UIAchievement.lock());
}

void MainSceneController::OnBtnStartCallback() { OnMoreGameClick(); }
void MainSceneController::OnBtnSelectCheckCallback() { OnMoreGameClick(); }

void MainSceneController::OnMoreGameClick() {
    // The cross-promotion list is filled only from pictures that nothing provides.
    if (Language::Instance().imgTexture.empty()) return;
    Language::Instance().SetRecommendIdxList();
}

// Switches visibility alone: a level selected in the other chapter stays selected while hidden,
// until a tap on an unselected level clears both lists.
void MainSceneController::OnClickedChapter() {
    if (!m_UI_UIMain) return;
    if (m_UI_UIMain->m_glistLevels) m_UI_UIMain->m_glistLevels->setVisible(true);
    if (m_UI_UIMain->m_glistLevels2) m_UI_UIMain->m_glistLevels2->setVisible(false);
}

void MainSceneController::OnClickedChapter2() {
    if (!m_UI_UIMain) return;
    if (m_UI_UIMain->m_glistLevels2) m_UI_UIMain->m_glistLevels2->setVisible(true);
    if (m_UI_UIMain->m_glistLevels) m_UI_UIMain->m_glistLevels->setVisible(false);
}

void MainSceneController::OnBtnCADPACallback() {
    auto notice = shell::openOverlay<RulesFit::UI_UIAgeFit>();
    if (!notice) return;
    if (notice->m_n52) {
        std::weak_ptr<RulesFit::UI_UIAgeFit> w = notice;
        notice->m_n52->onClick().set([w] { GameController::closeOverlay(w.lock()); });
    }
}
