/*
 * Turns a value into grip and bar geometry, and pointer positions back into a value. Setters,
 * child additions and size changes all run layoutParts(), while a press records grabOffset_, which
 * later moves reuse until the release.
 */
#include "ui/slider.h"

#include <algorithm>

namespace ui {

Slider::Slider() : Component(Kind::Slider) {}

void Slider::setRange(double min, double max) {
    if (isDisposed()) return;
    min_ = min;
    // Raising max to min keeps the bounds ordered, as std::clamp requires.
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    layoutParts();
}

void Slider::setValue(double v) {
    if (isDisposed()) return;
    value_ = std::clamp(v, min_, max_);
    layoutParts();
}

void Slider::layoutParts() {
    if (isDisposed()) return;
    const double span = max_ - min_;
    const float ratio = span > 0 ? static_cast<float>((value_ - min_) / span) : 0.0f;
    if (auto grip = getChild("grip")) {
        const float gw = grip->width();
        // The grip travels the width minus its own: at width 200, grip 20 and ratio 0.25 it lands
        // at 45.
        float x = ratio * std::max(0.0f, width() - gw);
        if (grip->pivotAsAnchor()) x += grip->pivotX() * gw;
        grip->setX(x);
    }
    if (auto bar = getChild("bar")) bar->setWidth(std::max(0.0f, ratio * (width() - bar->x())));
}

void Slider::onChildAdded(Object&) { layoutParts(); }
void Slider::onSizeChanged() { layoutParts(); }

void Slider::pointerPressed(Vec2 rootPos, Object* hit) {
    if (isDisposed()) return;
    auto grip = getChild("grip");
    bool onGrip = false;
    // The hit may be a descendant of the grip, so its parents are searched too.
    for (Object* o = hit; o && grip; o = o->parent())
        if (o == grip.get()) onGrip = true;
    grabbed_ = true;
    if (onGrip) {
        const Vec2 local = rootToLocal(rootPos);
        // Keeping the finger's distance from the grip's left edge stops the grip jumping on the
        // press.
        grabOffset_ = local.x - grip->boundsInParent().x;
        return;
    }
    grabOffset_ = grip ? grip->width() * 0.5f : 0.0f;
    setFromPointer(rootPos);
}

void Slider::pointerMoved(Vec2 rootPos) {
    if (grabbed_ && !isDisposed()) setFromPointer(rootPos);
}

void Slider::pointerReleased() { grabbed_ = false; }

void Slider::setFromPointer(Vec2 rootPos) {
    auto grip = getChild("grip");
    const float gw = grip ? grip->width() : 0.0f;
    const float track = width() - gw;
    const Vec2 local = rootToLocal(rootPos);
    const float ratio = track > 0 ? std::clamp((local.x - grabOffset_) / track, 0.0f, 1.0f) : 0.0f;
    const double v = min_ + ratio * (max_ - min_);
    // A move that leaves the value unchanged, such as one past the end, fires nothing.
    if (v == value_) return;
    value_ = v;
    layoutParts();
    onChanged().call();
}

}  // namespace ui
