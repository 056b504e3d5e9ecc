/*
 * Keeps the button's icon, title and pressed state in its own fields and passes them on to the
 * named children and controller where these exist.
 */
#include "ui/button.h"

#include "ui/controller.h"
#include "ui/loader.h"
#include "ui/text.h"

namespace ui {

Button::Button() : Component(Kind::Button) {}

void Button::setIcon(std::string_view url) {
    if (isDisposed()) return;
    icon_ = url;
    if (auto loader = getChildAs<Loader>("icon")) loader->setUrl(url);
}

void Button::setTitle(std::string_view text) {
    if (isDisposed()) return;
    title_ = text;
    if (auto field = getChildAs<TextField>("title")) field->setText(text);
}

void Button::setPressed(bool pressed) {
    if (isDisposed() || pressed == pressed_) return;
    pressed_ = pressed;
    auto c = getController("button");
    if (!c) return;
    int page = c->pageIndex(pressed ? "down" : "up");
    // Without named pages, index 1 stands for down and 0 for up; a controller with one page
    // therefore stays put on a press.
    if (page < 0) page = pressed ? 1 : 0;
    if (page < c->pageCount()) c->setSelectedIndex(page);
}

}  // namespace ui
