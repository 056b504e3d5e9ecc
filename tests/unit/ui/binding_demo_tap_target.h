#pragma once
// A hand-written base shared by a family of items of the test package
// BindDemo (Lamp, Bell, Drum): each item's description names it as its "base",
// so the generated UI_<Item> derives from it and needs no class of its own.
#include "ui/component.h"
#include "ui/transition.h"

namespace demo {

class TapTarget : public ui::Component {
public:
    // Counts taps and plays the item's "selected" transition once per tap.
    void stateBangding() {
        onClick().add([this] {
            ++taps;
            if (auto t = getTransition("selected")) t->play();
        });
    }
    int taps = 0;
};

}  // namespace demo
