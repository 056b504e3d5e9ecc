#pragma once
// The road clock and the wall clock: each tap counts and moves the hands by
// five minutes; the level hears the new count before the hands move.
#include <functional>

#include "UIQuillor/UI_RoadClock_Base.h"
#include "UIQuillor/UI_clock_Base.h"
#include "level/props/prop_kit.h"

namespace level {

template <class Generated, Shape S>
class TapCountingClock : public ShapedProp<Generated, S> {
public:
    std::function<void(int)> onClicked;
    // Taps so far; never reset (a new scene builds new clocks).
    int index = 0;

    // One step: the minute hand +30 degrees; the wall clock's hour hand +2.5.
    void turnFenZhen() {
        this->m_n104->setRotation(this->m_n104->rotation() + 30);
        if constexpr (requires(Generated& g) { g.m_n105; }) this->m_n105->setRotation(this->m_n105->rotation() + 2.5f);
    }

protected:
    void onTap() override {
        ++index;
        fire(onClicked, index);
        turnFenZhen();
    }
};

}  // namespace level

namespace UIQuillor {

class UI_RoadClock : public level::TapCountingClock<UI_RoadClock_Base, level::Shape::Tap> {};
class UI_clock : public level::TapCountingClock<UI_clock_Base, level::Shape::TapAndDrops> {};

}  // namespace UIQuillor
