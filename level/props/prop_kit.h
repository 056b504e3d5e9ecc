#pragma once
// What the scene props with a tap reaction share: their binding shapes, the
// way a prop callback is fired, the own tap handler and the page step.
//
// A level binds such a prop once: it clears `isOnDropOn` when the prop is to
// take no drops, calls stateBangding(), then assigns the callbacks it needs.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "level/props/drop_target.h"
#include "ui/component.h"

namespace ui {
class Controller;
}

namespace level {

// A sound effect by name; silent when the game's sound controller is absent.
void playSound(const std::string& name);

// Fires a prop callback as the level has assigned it at this moment; an
// unassigned one is skipped. A copy runs, so the callback may replace itself.
template <class... Params, class... Args>
void fire(const std::function<void(Params...)>& callback, Args&&... args) {
    if (!callback) return;
    auto copy = callback;
    copy(std::forward<Args>(args)...);
}

// Selects the page after the current one, or page 0 after the last, so a
// package with fewer pages than a prop walks through never goes out of range.
void selectNextPage(ui::Controller& controller);

// The doors that are open on page 0 and shut on page 1 (the microwave, the
// safes): plays "door2" and turns to the other page; true when now open.
bool swingOpenOnPageZero(ui::Controller& c1);

// Adds the prop's own tap reaction to its click, in the group of handlers
// without the event: handlers that take it (the backpack's pick-up) run
// first, and a prop they dispose does not react on that tap. A click fired
// from inside the reaction (a level picking the prop up by firing its click
// again) does not run the reaction again, so a refused pick-up cannot recurse.
void addTapReaction(ui::Object& prop, std::function<void()> reaction);

// What stateBangding() adds besides the prop's initial state.
enum class Shape {
    Tap,                  // the tap reaction only
    TapAndDrops,          // the tap reaction and the drop-target hooks
    TapAndDropsIfOnDrop,  // the tap reaction; the hooks only while isOnDropOn
    DropsIfOnDrop,        // the hooks only while isOnDropOn
};

constexpr bool hasSwitch(Shape s) { return s == Shape::TapAndDropsIfOnDrop || s == Shape::DropsIfOnDrop; }

// `isOnDropOn`: read once by stateBangding(); changing it later has no effect.
struct DropSwitch {
    bool isOnDropOn = true;
};
struct NoDropSwitch {};

// A prop of one binding shape over its generated binding class. Every shape
// declares onDropOn, so a level may assign it uniformly; on Tap props nothing
// calls it.
template <class Generated, Shape S>
class ShapedProp : public Generated,
                   public DropTargetHooks,
                   public std::conditional_t<hasSwitch(S), DropSwitch, NoDropSwitch> {
public:
    void stateBangding() {
        initState();
        if constexpr (S != Shape::DropsIfOnDrop) addTapReaction(*this, [this] { onTap(); });
        if constexpr (S == Shape::TapAndDrops) {
            this->addDropTargetHooks(*this);
        } else if constexpr (hasSwitch(S)) {
            if (this->isOnDropOn) this->addDropTargetHooks(*this);
        }
    }

protected:
    virtual void initState() {}
    virtual void onTap() {}
};

// The props whose tap only reports it: onClicked().
template <class Generated, Shape S>
class ReportingProp : public ShapedProp<Generated, S> {
public:
    std::function<void()> onClicked;

protected:
    void onTap() override { fire(onClicked); }
};

// The doors that open on page 1 and close on page 0, with "door1":
// onOpen(true) when the tap opened it.
template <class Generated, Shape S>
class SwingDoor : public ShapedProp<Generated, S> {
public:
    std::function<void(bool)> onOpen;

protected:
    void onTap() override { swing(); }
    void swing() {
        playSound("door1");
        const bool opening = this->m_c1->selectedIndex() != 1;
        this->m_c1->setSelectedIndex(opening ? 1 : 0);
        fire(onOpen, opening);
    }
};

}  // namespace level
