/*
 * Sets the two tip buttons of the question dialog and their labels from a stored tip state. Init
 * and updateQuestionButtons look up the state for the active scene and pass it to applyTipState,
 * so calling updateQuestionButtons again is enough after the stored state rises.
 */
#include "shell/screens/ui_uiquestion.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "shell/data_controller.h"
#include "shell/language.h"
#include "shell/tables.h"
#include "ui/text.h"

namespace UIQuillor {

void UI_UIQuestion::Init() { updateQuestionButtons(); }

void UI_UIQuestion::updateQuestionButtons() {
    const std::string& scene = engine::Scenes::activeName();
    const std::string key = shell::levelKeyOfScene(scene);
    // State 0 also stands in when the scene has no level key or no DataController exists.
    int state = 0;
    if (key.empty())
        engine::Log::warning("UI_UIQuestion: the scene \"" + scene + "\" has no level key; showing tip state 0");
    else if (DataController::inst)
        state = DataController::inst->getLevelTipsState(key);
    applyTipState(state);
}

void UI_UIQuestion::applyTipState(int state) {
    if (state < 0 || state > 2) return;
    const std::string label = unlockedLabel(Language::Instance().currentLanguage);
    auto enable = [](const std::shared_ptr<UI_Button>& b, bool on) {
        if (!b) return;
        b->setTouchable(on);
        b->setGrayed(!on);
    };
    // The state works as a threshold: 0 enables the first tip alone, 1 also enables the second and
    // labels m_n43, 2 labels m_n46 as well.
    enable(m_btnTip01, true);
    enable(m_btnTip02, state >= 1);
    if (state >= 1 && m_n43) m_n43->setText(label);
    if (state >= 2 && m_n46) m_n46->setText(label);
}

std::string UI_UIQuestion::unlockedLabel(std::string_view language) {
    if (language == "Japan") return "開放済み";
    if (language == "English") return "Unlocked";
    if (language == "TraditionalChinese") return "已解鎖";
    if (language == "Korean") return "헤제했습키다";
    return "已解锁";
}

}  // namespace UIQuillor
