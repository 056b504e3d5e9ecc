#pragma once
// One ending in the achievements screen: its picture, the new badge, its
// number in its list and the question mark of an ending not yet reached.
#include "UIQuillor/UI_achieveitem_Base.h"
#include "shell/tables.h"

namespace UIQuillor {

class UI_achieveitem : public UI_achieveitem_Base {
public:
    // Position in its list, counted from 1.
    int NumberId = 0;
    Achievements mAchievements;
};

}  // namespace UIQuillor
