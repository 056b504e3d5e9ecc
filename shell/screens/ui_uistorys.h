#pragma once
// The comics list: comic 1 and comic 2, each replayable; a tap leaves the
// menu for the comic, which then returns to the main menu.
#include <memory>

#include "UIQuillor/UI_UIStorys_Base.h"
#include "shell/screens/ui_storyitem.h"

namespace ui {
class EventContext;
}

namespace UIQuillor {

class UI_UIStorys : public UI_UIStorys_Base {
public:
    // The comic item tapped last.
    std::shared_ptr<UIQuillor::UI_storyitem> UI_storyitem;

    void Init();
    void onClickedStoryItem(ui::EventContext& context);
    void showStoryDetail();
};

}  // namespace UIQuillor
