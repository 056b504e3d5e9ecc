#pragma once
// Where a finger touches an object, and a tap there, for the runner's commands
// that play as a player would.
#include "runner/runner.h"
#include "ui/object.h"
#include "ui/root.h"

namespace app {

inline ui::Vec2 centreOf(const ui::Object& o) { return o.localToRoot({o.width() / 2, o.height() / 2}); }

inline bool onScreen(ui::Vec2 p) {
    const auto& root = ui::root();
    return p.x >= 0 && p.y >= 0 && p.x < root.width() && p.y < root.height();
}

// The object hit is `o` or lies inside it.
inline bool isWithin(const ui::Object* hit, const ui::Object& o) {
    for (; hit; hit = hit->parent())
        if (hit == &o) return true;
    return false;
}

// Down in one frame, up in the next.
inline void tapAt(runner::Runner& r, ui::Vec2 p) {
    ui::root().pointerDown(0, p);
    r.runFrames(1);
    ui::root().pointerUp(0, p);
    r.runFrames(1);
}

}  // namespace app
