#pragma once
// The safe with four shape slots, which opens only when all four are filled
// and the power is on; the second safe; the plug, a switch that reports
// every tap.
#include <functional>

#include "UIQuillor/UI_baoxiangui_Base.h"
#include "UIQuillor/UI_baoxianxiang2_Base.h"
#include "UIQuillor/UI_chatou_Base.h"
#include "level/props/prop_kit.h"

namespace UIQuillor {

// Page 1 locked, page 0 open. A slot counts as filled while its image shows.
class UI_baoxiangui : public level::ShapedProp<UI_baoxiangui_Base, level::Shape::TapAndDropsIfOnDrop> {
public:
    std::function<void(bool)> onOpen;
    std::function<void()> canNotOpen;
    // The power flag; the level sets it from its plug.
    bool isChaTou = false;

    // Fill one slot each: "x", and the slot shows. Nothing empties a slot.
    void dropedSanJiao();
    void dropedFang();
    void dropedYuan();
    void dropedDuoBian02();

protected:
    void initState() override;
    void onTap() override;
};

// Bound by no level (its level turns its pages itself); kept with its reaction.
class UI_baoxianxiang2 : public level::ShapedProp<UI_baoxianxiang2_Base, level::Shape::TapAndDropsIfOnDrop> {
public:
    std::function<void(bool)> onOpen;

protected:
    void initState() override;
    void onTap() override;
};

// Page 1 on, page 0 off. The state starts Off whatever the page shows.
class UI_chatou : public level::ShapedProp<UI_chatou_Base, level::Shape::Tap> {
public:
    enum ChaTouState { none = 0, On = 1, Off = 2 };
    ChaTouState mChaTouState = none;
    std::function<void(bool)> isTrunOn;

protected:
    void initState() override { mChaTouState = Off; }
    void onTap() override;
};

}  // namespace UIQuillor
