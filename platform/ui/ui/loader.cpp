/*
 * Turns a URL into a child object through one factory shared by all loaders, then scales and
 * aligns that child within the loader's size. A new URL drops the old content first, and changes
 * of size, alignment or fill only place the existing content again.
 */
#include "ui/loader.h"

#include <algorithm>

namespace ui {

namespace {
Loader::ContentFactory& factory() {
    // A static inside the function exists from its first use, so the factory can be set during
    // start-up in any order.
    static Loader::ContentFactory f;
    return f;
}
}  // namespace

void Loader::setContentFactory(ContentFactory f) { factory() = std::move(f); }
const Loader::ContentFactory& Loader::contentFactory() { return factory(); }

Loader::Loader() : Component(Kind::Loader) { setOpaque(true); }

void Loader::setUrl(std::string_view url) {
    if (isDisposed() || url == url_) return;
    url_ = url;
    if (auto old = content_.lock()) {
        // Forgotten before disposal, so content() already returns null to code that runs during
        // it.
        content_.reset();
        if (old->parent() == this) old->dispose();
    }
    if (url_.empty() || !factory()) return;
    // A copy, because a nested setUrl can change url_ while the factory runs.
    const std::string wanted = url_;
    std::shared_ptr<Object> made = factory()(wanted);
    // The factory may have disposed us or loaded another URL meanwhile.
    if (!made || made.get() == this || isDisposed() || url_ != wanted) return;
    addChild(made);
    content_ = made;
    layoutContent();
}

void Loader::setAlign(HAlign h, VAlign v) {
    if (isDisposed()) return;
    align_ = h;
    valign_ = v;
    layoutContent();
}

void Loader::setFill(LoaderFill f) {
    if (isDisposed()) return;
    fill_ = f;
    layoutContent();
}

void Loader::onSizeChanged() { layoutContent(); }

void Loader::layoutContent() {
    auto c = content_.lock();
    if (!c || isDisposed()) return;
    const float cw = c->width(), ch = c->height();
    float sx = 1, sy = 1;
    if (fill_ == LoaderFill::Scale && cw > 0 && ch > 0) {
        // The smaller ratio keeps the proportions and fits both sides. Content of 200 by 100 in a
        // loader of 100 by 100 gets 0.5 and is drawn 100 by 50; middle alignment then gives y =
        // 25.
        sx = sy = std::min(width() / cw, height() / ch);
    } else if (fill_ == LoaderFill::ScaleFree && cw > 0 && ch > 0) {
        sx = width() / cw;
        sy = height() / ch;
    }
    const float dw = cw * sx, dh = ch * sy;
    float x = 0, y = 0;
    if (align_ == HAlign::Center) x = (width() - dw) * 0.5f;
    if (align_ == HAlign::Right) x = width() - dw;
    if (valign_ == VAlign::Middle) y = (height() - dh) * 0.5f;
    if (valign_ == VAlign::Bottom) y = height() - dh;
    // With the pivot at the top left, scaling leaves that corner where setXY puts it.
    c->setPivot(0, 0, false);
    c->setScale(sx, sy);
    c->setXY(x, y);
}

}  // namespace ui
