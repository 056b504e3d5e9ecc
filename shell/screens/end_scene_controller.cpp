#include "shell/screens/end_scene_controller.h"

#include <chrono>

#include "UIQuillor/UI_zimu.h"
#include "engine/log.h"
#include "shell/adapters/ad_controller.h"
#include "shell/game_controller.h"
#include "shell/prefs.h"
#include "shell/sound_controller.h"
#include "ui/controller.h"
#include "ui/root.h"

void EndSceneController::onCreate() {
    m_UI_LevelCurrent = UIQuillor::UI_ContentEnd::CreateInstance();
    if (!m_UI_LevelCurrent) {
        engine::Log::error("the end view ContentEnd could not be made");
        return;
    }
    auto& root = ui::root();
    m_UI_LevelCurrent->setSize(root.width(), root.height());
    m_UI_LevelCurrent->setX((root.width() - m_UI_LevelCurrent->width()) * 0.5f);
}

void EndSceneController::onStart() {
    // The medal is the player's as soon as the story's end is reached.
    Prefs::IsXunZhangGet(true);
    if (!m_UI_LevelCurrent) {
        // Without the view there is nothing to watch: straight back to the menu.
        if (GameController::inst) GameController::inst->ChangeSceneToMain();
        return;
    }
    ui::root().addChild(m_UI_LevelCurrent);
    if (auto* sound = soundController::instance) {
        sound->StopBGM();
        sound->PlayBGM2();
    }
    if (auto& close = m_UI_LevelCurrent->m_btnClose)
        close->onClick().add([this] { OnBtnReturnCallback(); });
    if (auto& t1 = m_UI_LevelCurrent->m_t1) t1->play();
    updateContent(0);
    if (adController::instance) adController::instance->remove_banner();
}

void EndSceneController::onDestroy() {
    roll_.cancel();
    disposeCurrentLevel();
}

void EndSceneController::updateContent(int page) {
    if (closed_ || !m_UI_LevelCurrent) return;
    if (page < kPages) {
        if (auto& roll = m_UI_LevelCurrent->m_n182; roll && roll->m_c1) roll->m_c1->setSelectedIndex(page);
        engine::Async::delay(std::chrono::milliseconds(kPageMs), [this, page] { updateContent(page + 1); }, roll_);
        return;
    }
    engine::Async::delay(
        std::chrono::milliseconds(kLastWaitMs),
        [this] {
            // The roll presses the close button itself, exactly as a tap would.
            if (!closed_ && m_UI_LevelCurrent && m_UI_LevelCurrent->m_btnClose)
                m_UI_LevelCurrent->m_btnClose->onClick().call();
        },
        roll_);
}

void EndSceneController::OnBtnReturnCallback() {
    // One way out: a tap in the same frame as the roll's own press does nothing more.
    if (closed_) return;
    closed_ = true;
    roll_.cancel();
    if (auto* sound = soundController::instance) {
        sound->StopBGM2();
        sound->PlayBGM();
    }
    if (GameController::inst) GameController::inst->ChangeSceneToMain();
    disposeCurrentLevel();
}

void EndSceneController::disposeCurrentLevel() {
    if (!m_UI_LevelCurrent) return;
    auto view = std::move(m_UI_LevelCurrent);
    view->removeFromParent();
    view->dispose();
}
