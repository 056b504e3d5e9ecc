#pragma once
// The containers that open and close on a tap and report each move: the
// cupboard, the door, the wardrobe, the microwave and the fridge. The page
// changes before the callback, so a level that reads it sees the new state.
#include <functional>
#include <string>

#include "UIQuillor/UI_bingxiang_Base.h"
#include "UIQuillor/UI_door_Base.h"
#include "UIQuillor/UI_guizi_Base.h"
#include "UIQuillor/UI_weibolu_Base.h"
#include "UIQuillor/UI_yigui_Base.h"
#include "level/props/prop_kit.h"

namespace UIQuillor {

// Page 1 open, page 0 closed.
class UI_guizi : public level::SwingDoor<UI_guizi_Base, level::Shape::TapAndDropsIfOnDrop> {};
class UI_door : public level::SwingDoor<UI_door_Base, level::Shape::TapAndDrops> {};

// The wardrobe moves only while isNeedClose; otherwise a tap does nothing at all.
class UI_yigui : public level::SwingDoor<UI_yigui_Base, level::Shape::TapAndDropsIfOnDrop> {
public:
    bool isNeedClose = false;

protected:
    void onTap() override {
        if (isNeedClose) swing();
    }
};

// The microwave: page 0 open, page 1 closed; always starts open.
class UI_weibolu : public level::ShapedProp<UI_weibolu_Base, level::Shape::TapAndDrops> {
public:
    enum WeiBoLuState { open = 0, close = 1 };
    WeiBoLuState mWeiBoLuState = open;
    std::function<void(bool)> onOpen;

protected:
    void initState() override;
    void onTap() override;
};

// The fridge: its upper door, lower door and plug each react to taps; only
// the lower door takes drops, and only while isOnDropOn.
class UI_bingxiang : public UI_bingxiang_Base {
public:
    std::function<void(bool)> onOpenbingxiang;
    level::DropCallback onDropOnBingXiang;
    bool isOnDropOn = true;
    std::function<void(bool)> onOpenbingxiangUp;
    // While set, the upper door reports its taps.
    bool isUpContainThings = false;

    void stateBangding();

private:
    void onUpperDoorTapped();
    void onLowerDoorTapped();
    void onPlugTapped();
};

}  // namespace UIQuillor
