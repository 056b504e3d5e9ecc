#pragma once
// A button is a component with behaviour: while pressed its "button"
// controller (if the package gives one) shows the "down" page, else "up".
#include <string>
#include <string_view>

#include "ui/component.h"

namespace ui {

class Button : public Component {
public:
    Button();

    // Shows a package item in the child loader named "icon" (if any).
    void setIcon(std::string_view url);
    const std::string& icon() const { return icon_; }
    // Text of the child text field named "title" (if any).
    void setTitle(std::string_view text);
    const std::string& title() const { return title_; }

    bool pressed() const { return pressed_; }
    // Driven by the root's input; public for tests and the runner.
    void setPressed(bool pressed);

private:
    std::string icon_;
    std::string title_;
    bool pressed_ = false;
};

}  // namespace ui
