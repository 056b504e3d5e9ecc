/*
 * Takes the game from its entry scene to the help comic or the main menu. onCreate adds the start
 * packages before onStart opens the logo overlay. onStart queues a timed sequence for the change
 * and then sets up the stored state at once, so InitGame has run by the time the sequence reads
 * IsHelpPlayed.
 */
#include "shell/app_enter_scene_controller.h"

#include "UIQuillor/UI_UILogo.h"
#include "engine/app.h"
#include "engine/log.h"
#include "shell/adapters/taptap_controller.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/overlay.h"
#include "shell/packages.h"
#include "shell/prefs.h"
#include "shell/scene_change.h"
#include "tween/sequence.h"
#include "ui/package.h"
#include "ui/root.h"
#include "ui/text.h"

AppEnterSceneController* AppEnterSceneController::Instance = nullptr;
bool AppEnterSceneController::isOpenAll = false;

void AppEnterSceneController::applyFields(const engine::FieldReader& f) { isOpenAll = f.boolean("isOpenAll", false); }

void AppEnterSceneController::onCreate() {
    Instance = this;
    for (const auto& package : shell::startPackages()) shell::addPackage(package);
}

void AppEnterSceneController::onDestroy() {
    // onCreate overwrites the pointer unasked, so an older component destroyed later must not
    // clear the pointer of a newer one.
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<UIQuillor::UI_UILogo> showLogoOverlay() {
    auto logo = shell::openOverlay<UIQuillor::UI_UILogo>();
    if (!logo) {
        engine::Log::error("the logo overlay UILogo could not be made");
        return nullptr;
    }
    if (logo->m_LabelVersionNumber)
        logo->m_LabelVersionNumber->setText("v " + engine::App::version());
    return logo;
}

namespace {
void closeLogo(const std::weak_ptr<UIQuillor::UI_UILogo>& logo) {
    // After a help launch this is called twice, when the comic has loaded and by the last step of
    // the sequence. Whichever comes first closes the logo; the lock and the isDisposed test turn
    // the other into nothing.
    if (auto l = logo.lock(); l && !l->isDisposed()) {
        l->removeFromParent();
        l->dispose();
    }
}

}  // namespace

void AppEnterSceneController::onStart() {
    engine::App::setMultiTouch(false);
    engine::App::setTargetFrameRate(60);
    m_UI_UILogo = showLogoOverlay();

    // The sequence outlives the entry scene: neither step may touch this component.
    std::weak_ptr<UIQuillor::UI_UILogo> logo = m_UI_UILogo;
    // The leave step runs 2.0 s after onStart and the last step 0.5 s later, so the logo goes at
    // about 2.5 s unless the help path has closed it before.
    tween::sequence()
        .interval(kLeaveAfter)
        .callback([logo] {
            if (auto* tap = engine::findFirst<taptapController>())
                tap->TapTapLogin();
            else
                engine::Log::error("no taptapController loaded; the anti-addiction check is skipped");
            if (!GameController::inst) {
                engine::Log::error("no GameController; the game cannot leave the entry scene");
                return;
            }
            if (Prefs::IsHelpPlayed()) {
                GameController::inst->ChangeSceneToMain();
            } else {
                GameController::inst->ChangeSceneToHelp();
                // Nothing covers this change: the logo goes as the comic starts,
                // so the comic's first frame is drawn alone.
                shell::afterSceneLoaded("Help", 1, [logo] { closeLogo(logo); });
            }
        })
        .interval(kLogoStays)
        .callback([logo] { closeLogo(logo); });

    // On a first launch InitGame stores IsHelpPlayed as false, so the callback above takes the
    // help branch.
    if (DataController::inst)
        DataController::inst->InitGame(Prefs::InitState());
    else
        engine::Log::error("no DataController; the stored state is not set up");
}
