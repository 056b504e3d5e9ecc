/*
 * Keeps one touch record and turns pointer events into button, slider, drag and click calls on the
 * objects beneath the pointer. A press walks from the hit object up to the root and notes which
 * slider, button and draggable object may react. Each later move goes to the grabbed slider first,
 * then to a running drag, and otherwise updates the button and tests the drag threshold. Release
 * and cancel clear that state before drag-end or click handlers run, so handlers can start
 * something new. Objects are held weakly between events, because any handler may dispose them.
 */
#include "ui/root.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "ui/button.h"
#include "ui/controller.h"
#include "ui/slider.h"
#include "ui/ticker.h"

namespace ui {

namespace {
// reset() restores these values, while the member initialisers in root.h repeat the same numbers,
// so a change has to be made in both places.
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;
constexpr float kDragThreshold = 8;
}  // namespace

Root::Root(Key) : Component(Kind::Root) {
    setName("root");
    setSize(kDesignWidth, kDesignHeight);
}

Root& Root::instance() {
    // Never destroyed: objects may still reach the root while statics go away at exit.
    static std::shared_ptr<Root>* root = new std::shared_ptr<Root>(std::make_shared<Root>(Key{}));
    return **root;
}

void Root::setDesignSize(float width, float height) { setSize(width, height); }

void Root::setScreenSize(float width, float height) {
    screenW_ = width;
    screenH_ = height;
}

// The smaller ratio fits the whole root on the screen: 1280 x 720 on 1920 x 1200 gives min(1.5,
// 1.67) = 1.5. A size of zero or less gives 1, so the conversions below never divide by zero.
float Root::screenScale() const {
    if (width() <= 0 || height() <= 0 || screenW_ <= 0 || screenH_ <= 0) return 1;
    return std::min(screenW_ / width(), screenH_ / height());
}

// Removes the centring margin, then the scale. On a 1920 x 1200 screen the margin is (1200 - 720 *
// 1.5) / 2 = 60 at the top, so screen point (960, 60) becomes (640, 0). The pointer methods do no
// such conversion themselves.
Vec2 Root::screenToRoot(Vec2 s) const {
    const float k = screenScale();
    const float ox = (screenW_ - width() * k) * 0.5f, oy = (screenH_ - height() * k) * 0.5f;
    return {(s.x - ox) / k, (s.y - oy) / k};
}

Vec2 Root::rootToScreen(Vec2 p) const {
    const float k = screenScale();
    const float ox = (screenW_ - width() * k) * 0.5f, oy = (screenH_ - height() * k) * 0.5f;
    return {p.x * k + ox, p.y * k + oy};
}

// Searches front to back, the reverse of draw order, with the point converted into each child's
// own space. A component's bounds are not checked before descending, so children sticking out of
// it can still be hit.
Object* Root::hitIn(const Component& c, Vec2 p) const {
    const auto order = c.childrenInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object& child = **it;
        if (child.isDisposed() || !child.displayed() || !child.touchable()) continue;
        const Vec2 local = child.parentToLocal(p);
        if (const auto* comp = dynamic_cast<const Component*>(&child)) {
            if (Object* hit = hitIn(*comp, local)) return hit;
            // The component itself counts only after its children missed, and only when opaque;
            // otherwise the search goes on to the siblings behind it.
            if (comp->opaque() && child.hitTestLocal(local)) return &child;
            continue;
        }
        if (child.hitTestLocal(local)) return &child;
    }
    return nullptr;
}

Object* Root::hitTest(Vec2 rootPoint) const { return hitIn(*this, rootPoint); }

Object* Root::touchTarget() const {
    auto t = touchTarget_.lock();
    return t && !t->isDisposed() ? t.get() : nullptr;
}

void Root::refreshTarget() {
    Object* hit = hitTest(touch_.pos);
    touchTarget_ = hit ? hit->weak_from_this() : std::weak_ptr<Object>{};
}

Vec2 Root::touchPosition(int touchId) const { return touchId == touch_.id ? touch_.pos : lastPos_; }

void Root::pointerDown(int touchId, Vec2 pos) {
    if (touch_.down) {
        // A repeated press of the touch already down is handled as a move, so its press state
        // survives.
        if (touchId == touch_.id) pointerMove(touchId, pos);
        return;  // one touch at a time
    }
    touch_ = Touch{};
    touch_.id = touchId;
    touch_.down = true;
    touch_.pos = touch_.downPos = pos;
    lastPos_ = pos;
    refreshTarget();
    std::shared_ptr<Object> hit = touchTarget_.lock();
    touch_.pressed = hit;
    std::shared_ptr<Button> button;
    std::shared_ptr<Slider> slider;
    // The walk collects the nearest draggable, button and slider independently; they may be three
    // different ancestors of the hit object.
    for (Object* o = hit.get(); o && o->kind() != Kind::Root; o = o->parent()) {
        if (o->draggable() && touch_.candidate.expired()) touch_.candidate = o->weak_from_this();
        if (!button)
            if (auto* b = dynamic_cast<Button*>(o)) button = std::static_pointer_cast<Button>(b->shared_from_this());
        if (!slider)
            if (auto* s = dynamic_cast<Slider*>(o)) slider = std::static_pointer_cast<Slider>(s->shared_from_this());
    }
    if (slider) {
        touch_.slider = slider;
        // A slider takes the movement for itself, so a draggable ancestor must not start moving
        // once the threshold is passed.
        touch_.candidate.reset();
        slider->pointerPressed(pos, hit.get());
    }
    if (button) {
        touch_.button = button;
        button->setPressed(true);
    }
}

void Root::moveDragged() {
    std::shared_ptr<Object> obj = dragged_.lock();
    if (!obj || obj->isDisposed()) {
        dragged_.reset();
        dragTouch_ = -1;
        return;
    }
    const Vec2 finger = touch_.pos;
    const Vec2 inParent = obj->parent() ? obj->parent()->rootToLocal(finger) : finger;
    obj->setPosition(inParent + dragOffset_);
    // The object has just moved, so the target is looked up again before the handlers can ask for
    // it.
    refreshTarget();
    EventContext ctx;
    ctx.initiator = obj.get();
    ctx.touchId = dragTouch_;
    ctx.position = finger;
    obj->onDragMove().dispatch(ctx);
}

void Root::startCandidateDrag() {
    std::shared_ptr<Object> candidate = touch_.candidate.lock();
    touch_.candidate.reset();
    // Set before the handlers run and kept even when they prevent the drag: this touch then
    // neither tries again nor ends in a click.
    touch_.dragStarted = true;
    if (auto b = touch_.button.lock()) b->setPressed(false);
    touch_.button.reset();
    if (!candidate || candidate->isDisposed()) return;
    // Compared after the dispatch to tell a drag that was already running from one the handler
    // began; a new drag of another object wins over the candidate.
    std::shared_ptr<Object> before = dragged_.lock();
    EventContext ctx;
    ctx.initiator = candidate.get();
    ctx.touchId = touch_.id;
    ctx.position = touch_.pos;
    // Handlers may cancel, start another drag, or dispose the candidate.
    candidate->onDragStart().dispatch(ctx);
    if (ctx.isDefaultPrevented() || candidate->isDisposed()) return;
    std::shared_ptr<Object> now = dragged_.lock();
    if (now && now != before && now != candidate) return;
    beginDrag(*candidate, touch_.id);
    // Keep the point that was pressed under the finger, not the one past the threshold.
    if (dragged_.lock() == candidate) {
        // beginDrag() measured from the current finger position. For an object at x = 100 pressed
        // at 110, with the threshold passed at 119, that offset is -19; measured from the press it
        // is -10, so a move to 120 puts the object at 110.
        const Vec2 grab = touch_.downPos;
        const Vec2 inParent = candidate->parent() ? candidate->parent()->rootToLocal(grab) : grab;
        dragOffset_ = candidate->position() - inParent;
    }
}

void Root::pointerMove(int touchId, Vec2 pos) {
    if (!touch_.down) {
        // Hover (a mouse without button): only the target follows.
        touch_.id = touchId;
        touch_.pos = pos;
        lastPos_ = pos;
        refreshTarget();
        return;
    }
    if (touchId != touch_.id) return;
    touch_.pos = pos;
    lastPos_ = pos;
    if (auto s = touch_.slider.lock()) {
        s->pointerMoved(pos);
        refreshTarget();
        return;
    }
    // A drag that already follows this touch moves first; one started below
    // (or by a handler) follows from the next move on.
    if (dragTouch_ == touchId && !dragged_.expired()) {
        moveDragged();
        return;
    }
    refreshTarget();
    if (auto b = touch_.button.lock()) {
        bool inside = false;
        // The button looks pressed only while the finger is over it or one of its descendants, and
        // becomes pressed again when the finger returns.
        for (Object* o = touchTarget(); o; o = o->parent())
            if (o == b.get()) inside = true;
        b->setPressed(inside);
    }
    // This is the straight distance from the press point, and it must exceed the threshold: with
    // 8, a move by (8, 0) starts nothing, while (6, 6), about 8.5, does.
    if (!touch_.dragStarted && !touch_.candidate.expired() && (pos - touch_.downPos).length() > dragThreshold_)
        startCandidateDrag();
}

void Root::pointerUp(int touchId, Vec2 pos) {
    if (!touch_.down || touchId != touch_.id) return;
    touch_.pos = pos;
    lastPos_ = pos;
    // The copy keeps what the rest of the release needs, while the live record is cleared before
    // any callback can look at it.
    Touch t = touch_;
    touch_.down = false;
    touch_.candidate.reset();
    touch_.button.reset();
    touch_.slider.reset();
    if (auto b = t.button.lock()) b->setPressed(false);
    if (auto s = t.slider.lock()) s->pointerReleased();

    std::shared_ptr<Object> obj = dragged_.lock();
    if (obj && dragTouch_ == touchId) {
        // Cleared before onDragEnd, so its handlers see no dragged object and may begin another
        // drag.
        dragged_.reset();
        dragTouch_ = -1;
        refreshTarget();
        if (obj->isDisposed()) return;
        EventContext ctx;
        ctx.initiator = obj.get();
        ctx.touchId = touchId;
        ctx.position = pos;
        obj->onDragEnd().dispatch(ctx);
        return;
    }
    refreshTarget();
    if (t.dragStarted) return;
    std::shared_ptr<Object> pressed = t.pressed.lock();
    if (!pressed || pressed->isDisposed()) return;
    // A click needs the release to land on the pressed object or a descendant of it; releasing on
    // its parent alone does not count.
    for (Object* o = touchTarget(); o; o = o->parent())
        if (o == pressed.get()) {
            fireClick(pressed);
            return;
        }
}

void Root::pointerCancel() {
    if (auto b = touch_.button.lock()) b->setPressed(false);
    if (auto s = touch_.slider.lock()) s->pointerReleased();
    std::shared_ptr<Object> obj = dragged_.lock();
    // Worked out before the fields are cleared, since the drag end is dispatched last, when the
    // touch is already over.
    const bool dragging = obj && dragTouch_ == touch_.id;
    if (dragging) {
        dragged_.reset();
        dragTouch_ = -1;
    }
    touch_.down = false;
    touch_.candidate.reset();
    touch_.button.reset();
    touch_.slider.reset();
    touch_.pressed.reset();
    // The finger is over nothing now: a drag it carried ends as a release there.
    touchTarget_.reset();
    if (!dragging || obj->isDisposed()) return;
    EventContext ctx;
    ctx.initiator = obj.get();
    ctx.touchId = touch_.id;
    ctx.position = touch_.pos;
    obj->onDragEnd().dispatch(ctx);
}

void Root::fireClick(const std::shared_ptr<Object>& hit) {
    std::vector<std::shared_ptr<Object>> chain;
    // The whole path is captured with owning pointers before the first handler runs, so
    // reparenting or disposing during a click cannot alter the route; disposed objects are just
    // skipped. The initiator stays the pressed object at every level.
    for (Object* o = hit.get(); o && o->kind() != Kind::Root; o = o->parent()) chain.push_back(o->shared_from_this());
    for (auto& o : chain) {
        if (o->isDisposed()) continue;
        EventContext ctx;
        ctx.initiator = hit.get();
        ctx.touchId = touch_.id;
        ctx.position = touch_.pos;
        o->onClick().dispatch(ctx);
    }
}

Object* Root::draggedObject() const {
    auto d = dragged_.lock();
    return d && !d->isDisposed() ? d.get() : nullptr;
}

void Root::beginDrag(Object& object, int touchId) {
    if (object.isDisposed()) return;
    // Locking the weak pointer gives null for an object without shared ownership, where
    // shared_from_this() would throw.
    std::shared_ptr<Object> obj = object.weak_from_this().lock();
    if (!obj) {
        engine::Log::warning("ui: '" + object.name() + "' is not shared-owned and cannot be dragged");
        return;
    }
    // Replaces a drag already in progress without firing its onDragEnd.
    dragged_ = obj;
    dragTouch_ = touchId;
    const Vec2 finger = touchPosition(touchId);
    const Vec2 inParent = obj->parent() ? obj->parent()->rootToLocal(finger) : finger;
    dragOffset_ = obj->position() - inParent;
    // A drag begun from code during the touch also rules out the click and the waiting candidate.
    if (touch_.down && touch_.id == touchId) {
        touch_.dragStarted = true;
        touch_.candidate.reset();
    }
}

// Ends the drag silently, with no onDragEnd, and ignores an object that is not the one being
// dragged.
void Root::endDrag(Object& object) {
    if (dragged_.lock().get() != &object) return;
    dragged_.reset();
    dragTouch_ = -1;
}

void Root::setFocus(Object* object) {
    // A disposed object leaves the focus unchanged; only null clears it.
    if (object && object->isDisposed()) return;
    focus_ = object ? object->weak_from_this() : std::weak_ptr<Object>{};
}

Object* Root::focus() const {
    auto f = focus_.lock();
    return f && !f->isDisposed() ? f.get() : nullptr;
}

void Root::update(double dt) {
    // A negative step counts as zero, so animations never run backwards.
    if (dt < 0) dt = 0;
    detail::advanceAnimations(dt);
}

void Root::installFrameHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Runtime::get().addHook(engine::Phase::Ui, [](double dt) { instance().update(dt); });
}

// Also restores state outside the root, namely the pending animations and the global gear tween
// switch. The frame hook stays installed.
void Root::reset() {
    for (auto& c : children()) c->dispose();
    removeChildren();
    touch_ = Touch{};
    lastPos_ = {};
    touchTarget_.reset();
    dragged_.reset();
    dragTouch_ = -1;
    focus_.reset();
    detail::clearAnimations();
    Gears::setTweensEnabled(true);
    setDesignSize(kDesignWidth, kDesignHeight);
    screenW_ = kDesignWidth;
    screenH_ = kDesignHeight;
    dragThreshold_ = kDragThreshold;
    removeEventListeners();
}

}  // namespace ui
