#pragma once
// The scene props whose tap reports to the level, sometimes after a sound or
// a page change: the apple, the bear, the beer, the boys, the dog eggs, the
// portraits and the rest. Binding shapes and callbacks: prop_kit.h.
#include <functional>
#include <memory>

#include "UIQuillor/UI_appleStateItem_Base.h"
#include "UIQuillor/UI_bear_Base.h"
#include "UIQuillor/UI_bearbeiziitem_Base.h"
#include "UIQuillor/UI_beartong_Base.h"
#include "UIQuillor/UI_boyqiangqiangstand_Base.h"
#include "UIQuillor/UI_boywithbitistand_Base.h"
#include "UIQuillor/UI_boywithdog01_Base.h"
#include "UIQuillor/UI_chuwuguan_Base.h"
#include "UIQuillor/UI_cloudyrain_Base.h"
#include "UIQuillor/UI_daqiItem_Base.h"
#include "UIQuillor/UI_dogegg_Base.h"
#include "UIQuillor/UI_dogshitItem_Base.h"
#include "UIQuillor/UI_dogzhongdu_Base.h"
#include "UIQuillor/UI_guagouWithMaozi_Base.h"
#include "UIQuillor/UI_laoshudong_Base.h"
#include "UIQuillor/UI_mama_fansheng2_Base.h"
#include "UIQuillor/UI_qiqiuItem_Base.h"
#include "UIQuillor/UI_roadlight_Base.h"
#include "UIQuillor/UI_sisiterwithqunzi_Base.h"
#include "UIQuillor/UI_sunsetOBJ_Base.h"
#include "UIQuillor/UI_touxiangErHa_Base.h"
#include "UIQuillor/UI_touxiangLang_Base.h"
#include "UIQuillor/UI_wurenjiyaokong_Base.h"
#include "level/props/prop_kit.h"

namespace UIQuillor {

using level::ReportingProp;
using level::Shape;

// The tap only reports.
class UI_appleStateItem : public ReportingProp<UI_appleStateItem_Base, Shape::Tap> {};
class UI_daqiItem : public ReportingProp<UI_daqiItem_Base, Shape::Tap> {};
class UI_qiqiuItem : public ReportingProp<UI_qiqiuItem_Base, Shape::Tap> {};
class UI_roadlight : public ReportingProp<UI_roadlight_Base, Shape::Tap> {};
class UI_bearbeiziitem : public ReportingProp<UI_bearbeiziitem_Base, Shape::TapAndDrops> {};
class UI_beartong : public ReportingProp<UI_beartong_Base, Shape::TapAndDrops> {};
class UI_boywithdog01 : public ReportingProp<UI_boywithdog01_Base, Shape::TapAndDrops> {};
class UI_cloudyrain : public ReportingProp<UI_cloudyrain_Base, Shape::TapAndDrops> {};
class UI_guagouWithMaozi : public ReportingProp<UI_guagouWithMaozi_Base, Shape::TapAndDrops> {};
class UI_mama_fansheng2 : public ReportingProp<UI_mama_fansheng2_Base, Shape::TapAndDrops> {};
class UI_sisiterwithqunzi : public ReportingProp<UI_sisiterwithqunzi_Base, Shape::TapAndDrops> {};
class UI_sunsetOBJ : public ReportingProp<UI_sunsetOBJ_Base, Shape::TapAndDrops> {};
class UI_boywithbitistand : public ReportingProp<UI_boywithbitistand_Base, Shape::TapAndDropsIfOnDrop> {};
class UI_chuwuguan : public ReportingProp<UI_chuwuguan_Base, Shape::TapAndDropsIfOnDrop> {};
class UI_dogshitItem : public ReportingProp<UI_dogshitItem_Base, Shape::TapAndDropsIfOnDrop> {};
class UI_laoshudong : public ReportingProp<UI_laoshudong_Base, Shape::TapAndDropsIfOnDrop> {};

// A sound, then the report.
class UI_boyqiangqiangstand : public ReportingProp<UI_boyqiangqiangstand_Base, Shape::TapAndDropsIfOnDrop> {
protected:
    void onTap() override;
};

// Bound by no level; kept with its reaction for a level that wants one.
class UI_touxiangLang : public ReportingProp<UI_touxiangLang_Base, Shape::Tap> {
protected:
    void onTap() override;
};

// The bear loses its earphones on a tap (page 1), every tap the same.
class UI_bear : public ReportingProp<UI_bear_Base, Shape::TapAndDrops> {
public:
    enum BearState { none = 0, withErJi = 1, NoErJi = 2 };
    BearState mBearState = none;

protected:
    void initState() override { mBearState = withErJi; }
    void onTap() override;
};

// "dog2", then the tapped prop itself: one handler serves many instances.
template <class Generated, level::Shape S, class Self>
class BarkingProp : public level::ShapedProp<Generated, S> {
public:
    std::function<void(Self*)> onClicked;

protected:
    void onTap() override {
        level::playSound("dog2");
        level::fire(onClicked, static_cast<Self*>(this));
    }
};

class UI_dogegg : public BarkingProp<UI_dogegg_Base, Shape::TapAndDrops, UI_dogegg> {
public:
    enum DogEggState { none = 0, open = 1, close = 2, show = 3, showEmpty = 4 };
    DogEggState mDogEggState = none;

protected:
    void initState() override { mDogEggState = none; }
};

class UI_touxiangErHa : public BarkingProp<UI_touxiangErHa_Base, Shape::Tap, UI_touxiangErHa> {};

// The poisoned dog: takes drops while isOnDropOn, no tap reaction.
class UI_dogzhongdu : public level::ShapedProp<UI_dogzhongdu_Base, Shape::DropsIfOnDrop> {
public:
    // Loops "zhongdu" until the scene ends.
    void play_dogzhongdu();
};

// The drone remote control: only an initial state.
class UI_wurenjiyaokong : public UI_wurenjiyaokong_Base {
public:
    enum WuRenJiYaoKongState { none = 0, On = 1, Off = 2 };
    WuRenJiYaoKongState mWuRenJiYaoKongState = none;

    void stateBangding() { mWuRenJiYaoKongState = Off; }
};

}  // namespace UIQuillor
