#pragma once
// A slider: a value between min and max, shown by the children "grip" (moved
// along the slider's width) and "bar" (its width follows the value). The user
// changes it by dragging the grip or tapping the slider; only those changes
// fire onChanged, setValue does not.
#include "ui/component.h"

namespace ui {

class Slider : public Component {
public:
    Slider();

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    void setRange(double min, double max);
    void setMin(double m) { setRange(m, max_); }
    void setMax(double m) { setRange(min_, m); }
    void setValue(double v);  // clamped; fires nothing

    EventListener& onChanged() { return on(events::changed); }

    // Input, driven by the root: a press inside the slider (hit = the object hit).
    void pointerPressed(Vec2 rootPos, Object* hit);
    void pointerMoved(Vec2 rootPos);
    void pointerReleased();
    bool grabbed() const { return grabbed_; }

    // Places grip and bar for the current value.
    void layoutParts();

protected:
    void onChildAdded(Object& child) override;
    void onSizeChanged() override;

private:
    void setFromPointer(Vec2 rootPos);

    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    bool grabbed_ = false;
    float grabOffset_ = 0;
};

}  // namespace ui
