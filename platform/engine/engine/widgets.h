#pragma once
// The engine's own small UI, apart from the UI toolkit: a text label, a press
// button that runs a named action of another component, a canvas that groups
// them, and the still stand-in for a skeletal animation.
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
    void read(const FieldReader& f);
};

class Canvas : public Component {
public:
    void applyFields(const FieldReader& f) override { place.read(f); }
    Placement place;
};

class TextLabel : public Component {
public:
    void applyFields(const FieldReader& f) override;
    void setText(std::string t) { text_ = std::move(t); }
    const std::string& text() const { return text_; }
    Placement place;
    int fontSize = 32;

private:
    std::string text_;
};

class PressButton : public Component {
public:
    void applyFields(const FieldReader& f) override;
    void onStart() override;
    void addPressListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    // A press by the player or by a test; does nothing while inactive.
    void press();
    std::string caption;
    Placement place;

private:
    std::vector<std::function<void()>> listeners_;
    Object* target_ = nullptr;
    std::string action_;
};

// Plays (shows) its animation while its object is active.
class SkeletonAnimation : public Component {
public:
    void applyFields(const FieldReader& f) override;
    std::string data;     // what the animation is, e.g. "comics/help/en"
    std::string caption;  // the still picture's caption
    std::string picture;  // the still picture: colour emoji glyphs separated by spaces, drawn in a row
    Placement place;
    bool playing() const { return object().isActive(); }
};

// Registers the types above under "Canvas", "TextLabel", "PressButton", "SkeletonAnimation".
void registerEngineComponents();

}  // namespace engine
