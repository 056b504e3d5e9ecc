#include "shell/screens/ui_tilipanel.h"

#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "ui/text.h"

namespace UIQuillor {

namespace {
// The panel behind a callback, or nullptr once it is gone or disposed: the
// callbacks outlive the panel between a scene change and the next Init.
std::shared_ptr<UI_TiliPanel> alive(const std::weak_ptr<ui::Object>& w) {
    auto p = std::static_pointer_cast<UI_TiliPanel>(w.lock());
    return p && !p->isDisposed() ? p : nullptr;
}
}  // namespace

void UI_TiliPanel::Init() {
    auto* data = DataController::inst;
    if (!data) {
        engine::Log::error("UI_TiliPanel::Init: no DataController; the panel shows the package texts");
        return;
    }
    std::weak_ptr<ui::Object> self = weak_from_this();
    data->ActionOneSecondPassed = [self] {
        if (auto p = alive(self)) p->ProcessSecondPassed();
    };
    data->ActionTiLiChanged = [self] {
        if (auto p = alive(self)) p->ProcessTiLiChanged();
    };
    data->ActionTiLiChanged();
    if (initialised_) return;  // one click handler per panel, however often Init runs
    initialised_ = true;
    onClick().add([self] {
        if (auto p = alive(self)) p->ShowTiliAddUI();
    });
}

void UI_TiliPanel::ProcessSecondPassed() {
    if (!DataController::inst || !m_n107 || !m_n107->m_ntiliTime) return;
    m_n107->m_ntiliTime->setText(GetTime(DataController::inst->awardTime));
}

void UI_TiliPanel::ProcessTiLiChanged() {
    if (!DataController::inst || !m_ntili) return;
    m_ntili->setText(std::to_string(DataController::inst->getTiLi()));
}

std::string UI_TiliPanel::GetTime(std::int64_t time) {
    // Single precision on purpose: the display has always been computed so.
    const float t = static_cast<float>(time) - 1.0f;
    const float m = std::floor(t / 60.0f);
    const float s = std::floor(t - m * 60.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(m), static_cast<int>(s));
    return buf;
}

void UI_TiliPanel::ShowTiliAddUI() {
    if (GameController::inst) GameController::inst->ShowTiLINotEnough();
}

}  // namespace UIQuillor
