#pragma once
// The settings dialog: the music volume (not stored) and the way to the
// language dialog; its privacy button stays hidden.
#include <string>

#include "UIQuillor/UI_UISeting_Base.h"

namespace ui {
class EventContext;
}

namespace UIQuillor {

class UI_UISeting : public UI_UISeting_Base {
public:
    void Init();
    // Slider 0..100 -> music volume 0..1, at once.
    void volumeValueChanged(ui::EventContext& context);

    // A slider value as the log writes it ("25", "37.5").
    static std::string decimalText(double value);
};

}  // namespace UIQuillor
