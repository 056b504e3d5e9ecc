#include "ui/list.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/loader.h"

namespace ui {

List::List() : Component(Kind::List) {}

void List::setLayout(ListLayout l) {
    if (isDisposed()) return;
    layout_ = l;
    ensureLayout();
}

void List::setSpacing(float columnGap, float lineGap) {
    if (isDisposed()) return;
    columnGap_ = columnGap;
    lineGap_ = lineGap;
    ensureLayout();
}

void List::setColumnCount(int n) {
    if (isDisposed()) return;
    columnCount_ = std::max(0, n);
    ensureLayout();
}

void List::setLineCount(int n) {
    if (isDisposed()) return;
    lineCount_ = std::max(0, n);
    ensureLayout();
}

void List::setKeepHiddenSlots(bool keep) {
    if (isDisposed()) return;
    keepHiddenSlots_ = keep;
    ensureLayout();
}

void List::setSlotSize(float w, float h) {
    if (isDisposed()) return;
    slot_ = w > 0 && h > 0 ? Vec2{w, h} : Vec2{};
    ensureLayout();
}

void List::onChildAdded(Object&) { ensureLayout(); }
void List::onChildRemoved(Object&) { ensureLayout(); }
void List::onChildLayoutChanged(Object&) { ensureLayout(); }
void List::onSizeChanged() { ensureLayout(); }

namespace {
void place(Object& o, float x, float y) {
    if (o.pivotAsAnchor())
        o.setXY(x + o.pivotX() * o.width(), y + o.pivotY() * o.height());
    else
        o.setXY(x, y);
}

// Scaled to fit a w x h slot at (x, y) and centred in it.
void placeInSlot(Object& o, float x, float y, float w, float h) {
    if (o.width() <= 0 || o.height() <= 0) {
        place(o, x, y);
        return;
    }
    const float k = std::min(w / o.width(), h / o.height());
    o.setScale(k, k);
    const float left = x + (w - o.width() * k) / 2, top = y + (h - o.height() * k) / 2;
    // The scale turns about the pivot: put the scaled box's corner at (left, top).
    const float pvx = o.pivotX() * o.width(), pvy = o.pivotY() * o.height();
    if (o.pivotAsAnchor())
        o.setXY(left + pvx * k, top + pvy * k);
    else
        o.setXY(left - pvx * (1 - k), top - pvy * (1 - k));
}
}  // namespace

void List::ensureLayout() {
    if (isDisposed() || laying_) return;
    laying_ = true;
    float cx = 0, cy = 0, lineSize = 0;
    int inLine = 0;
    for (auto& c : children()) {
        if (!c->displayed() && !keepHiddenSlots_) continue;
        if (slot_.x > 0 && (layout_ == ListLayout::Row || layout_ == ListLayout::Column)) {
            placeInSlot(*c, cx, cy, slot_.x, slot_.y);
            if (layout_ == ListLayout::Row) cx += slot_.x + columnGap_;
            else cy += slot_.y + lineGap_;
            continue;
        }
        const float w = c->width() * c->scaleX();
        const float h = c->height() * c->scaleY();
        switch (layout_) {
            case ListLayout::Column:
                place(*c, 0, cy);
                cy += h + lineGap_;
                break;
            case ListLayout::Row:
                place(*c, cx, 0);
                cx += w + columnGap_;
                break;
            case ListLayout::FlowHorizontal: {
                const bool full = columnCount_ > 0 ? inLine >= columnCount_ : (width() > 0 && cx + w > width());
                if (inLine > 0 && full) {
                    cx = 0;
                    cy += lineSize + lineGap_;
                    lineSize = 0;
                    inLine = 0;
                }
                place(*c, cx, cy);
                cx += w + columnGap_;
                lineSize = std::max(lineSize, h);
                ++inLine;
                break;
            }
            case ListLayout::FlowVertical: {
                const bool full = lineCount_ > 0 ? inLine >= lineCount_ : (height() > 0 && cy + h > height());
                if (inLine > 0 && full) {
                    cy = 0;
                    cx += lineSize + columnGap_;
                    lineSize = 0;
                    inLine = 0;
                }
                place(*c, cx, cy);
                cy += h + lineGap_;
                lineSize = std::max(lineSize, w);
                ++inLine;
                break;
            }
        }
    }
    laying_ = false;
}

void List::setNumItems(int n) {
    if (isDisposed()) return;
    n = std::max(0, n);
    while (numChildren() > n) {
        auto last = childAt(numChildren() - 1);
        last->dispose();
        // Disposing normally detaches the item already; this covers one that is still attached, so
        // that the count goes down.
        if (last->parent() == this) removeChild(*last);
    }
    while (numChildren() < n) {
        const auto& make = Loader::contentFactory();
        std::shared_ptr<Object> item = make && !defaultItemUrl.empty() ? make(defaultItemUrl) : nullptr;
        // The factory is outside code and may have disposed this list.
        if (isDisposed()) return;
        if (!item) {
            engine::Log::warning("ui: list '" + name() + "' cannot create items from '" + defaultItemUrl + "'");
            // Items made so far stay and are still rendered below.
            break;
        }
        addChild(item);
    }
    if (!itemRenderer) return;
    // Renderer and children are copied because the callback may replace the renderer or change the
    // list while the loop runs.
    const auto renderer = itemRenderer;
    const auto items = children();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (isDisposed()) return;
        if (!items[i]->isDisposed()) renderer(static_cast<int>(i), *items[i]);
    }
}

void List::itemClicked(Object& item, const EventContext& cause) {
    if (isDisposed() || item.parent() != this) return;
    // A new context keeps the item's own click context unchanged, while the touch details are
    // carried over.
    EventContext ctx;
    ctx.initiator = cause.initiator ? cause.initiator : &item;
    ctx.touchId = cause.touchId;
    ctx.position = cause.position;
    ctx.data = item.weak_from_this().lock();
    ctx.type = std::string(events::clickItem);
    onClickItem().dispatch(ctx);
}

}  // namespace ui
