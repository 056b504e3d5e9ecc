#pragma once
// One comic of the comics list; page 0 not seen yet, 1 comic 1 seen, 2 comic 2 seen.
#include "UIQuillor/UI_storyitem_Base.h"

namespace UIQuillor {

class UI_storyitem : public UI_storyitem_Base {
public:
    // The comic's number (1 or 2).
    int NumberId = 0;
};

}  // namespace UIQuillor
