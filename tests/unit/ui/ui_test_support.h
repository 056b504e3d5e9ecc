#pragma once
// Shared helpers of the toolkit tests: a fresh root per test, object makers,
// an input simulator and a frame stepper on a simulated clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::root().reset();
        savedFactory_ = ui::Loader::contentFactory();
        ui::Loader::setContentFactory(nullptr);
    }
    void TearDown() override {
        ui::root().reset();
        ui::Loader::setContentFactory(savedFactory_);  // the package layer's, if it set one
    }

private:
    ui::Loader::ContentFactory savedFactory_;
};

template <class T = ui::Image>
std::shared_ptr<T> make(std::string name, float x = 0, float y = 0, float w = 100, float h = 100) {
    auto o = std::make_shared<T>();
    o->setName(name);
    o->setXY(x, y);
    o->setSize(w, h);
    return o;
}

// Advances the UI by n frames of dt seconds.
inline void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) ui::root().update(dt);
}

inline void tap(ui::Vec2 p, int touch = 0) {
    ui::root().pointerDown(touch, p);
    ui::root().pointerUp(touch, p);
}

// Press at a, move in steps to b, release at b.
inline void drag(ui::Vec2 a, ui::Vec2 b, int steps = 5, int touch = 0) {
    ui::root().pointerDown(touch, a);
    for (int i = 1; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        ui::root().pointerMove(touch, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
    }
    ui::root().pointerUp(touch, b);
}

}  // namespace uitest
