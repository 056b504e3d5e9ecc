/*
 * Ties the volume slider of the settings dialog to the background music and hides the privacy
 * button. Init copies the current volume to the slider first and listens afterwards, so this first
 * value does not come back through volumeValueChanged.
 */
#include "shell/screens/ui_uiseting.h"

#include <charconv>

#include "UIQuillor/UI_UIYinSi.h"
#include "engine/log.h"
#include "shell/adapters/log.h"
#include "shell/overlay.h"
#include "shell/sound_controller.h"
#include "ui/event.h"

namespace UIQuillor {

std::string UI_UISeting::decimalText(double value) {
    // to_chars writes the shortest text that reads back as the same double, which fits in 32
    // characters.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::to_string(value);
}

void UI_UISeting::Init() {
    if (isDisposed()) return;
    auto* sound = soundController::instance;
    if (m_sliderYinLiang) {
        if (sound)
            m_sliderYinLiang->setValue(static_cast<double>(sound->bgmSound.volume()) * 100.0);
        else
            engine::Log::error("the settings dialog found no soundController; the slider shows its own value");
        // The slider keeps this listener, so a strong pointer in it would let the dialog keep
        // itself alive.
        std::weak_ptr<ui::Object> self = weak_from_this();
        m_sliderYinLiang->onChanged().add([self](ui::EventContext& c) {
            if (auto s = std::static_pointer_cast<UI_UISeting>(self.lock())) s->volumeValueChanged(c);
        });
    }
    if (m_lblno) m_lblno->setVisible(false);
    if (m_btnYinsi) {
        m_btnYinsi->setVisible(false);
        m_btnYinsi->onClick().add([] {
            auto privacy = shell::openOverlay<UI_UIYinSi>();
            if (privacy) shell::closeOn(privacy->m_btnClose, privacy);
        });
    }
}

void UI_UISeting::volumeValueChanged(ui::EventContext&) {
    if (!m_sliderYinLiang) return;
    const double value = m_sliderYinLiang->value();
    ETModel::Log::Info(decimalText(value));
    // The reverse of the scaling in Init: 37.5 on the slider becomes 0.375.
    if (auto* sound = soundController::instance) sound->bgmSound.setVolume(static_cast<float>(value / 100.0));
}

}  // namespace UIQuillor
