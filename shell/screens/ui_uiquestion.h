#pragma once
// The question dialog of a level: two tips, the second only after the first.
// The level frame names it "UI_UIQuestion" on the root; the reward dispatch
// refreshes it after a tip was shown.
#include <string>
#include <string_view>

#include "UIQuillor/UI_UIQuestion_Base.h"

namespace UIQuillor {

class UI_UIQuestion : public UI_UIQuestion_Base {
public:
    // The name the dialog carries on the UI root.
    static constexpr const char* kRootName = "UI_UIQuestion";

    void Init();
    // Tip buttons and their labels from the stored tip state of the level
    // being played (the active scene's key).
    void updateQuestionButtons();
    // As above for a given tip state (0, 1, 2; anything else changes nothing).
    void applyTipState(int state);

    // The "unlocked" label in a language ("已解锁" for unknown ones).
    static std::string unlockedLabel(std::string_view language);
};

}  // namespace UIQuillor
