#pragma once
// The stamina panel: the count and the countdown to the next free +5. Only the
// panel initialised last receives the updates; a tap opens the stamina dialog.
#include <cstdint>
#include <string>

#include "UIQuillor/UI_TiliPanel_Base.h"

namespace UIQuillor {

class UI_TiliPanel : public UI_TiliPanel_Base {
public:
    // Takes over DataController's two update callbacks, shows the stamina at
    // once and opens the stamina dialog on a tap. Once per panel.
    void Init();
    // "ntiliTime" of "n107" = GetTime(awardTime).
    void ProcessSecondPassed();
    // "ntili" = the stamina.
    void ProcessTiLiChanged();
    // The time left less one second as "mm:ss" (300 -> "04:59", 1 -> "00:00").
    static std::string GetTime(std::int64_t time);
    void ShowTiliAddUI();

private:
    bool initialised_ = false;
};

}  // namespace UIQuillor
