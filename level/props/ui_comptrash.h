#pragma once
// The level HUD's trash: a drop target like the scene props.
#include "UIQuillor/UI_compTrash_Base.h"
#include "level/props/drop_target.h"

namespace UIQuillor {

class UI_compTrash : public UI_compTrash_Base, public level::DropTargetHooks {
public:
    void stateBangding() { addDropTargetHooks(*this); }
};

}  // namespace UIQuillor
