/*
 * Implements the state that UI objects share: identity, geometry, look, listeners, gears and
 * disposal. The setters check disposed_ first, so a disposed object keeps its last values for
 * reading. A change of size, of the visible flag or of the display gear goes up to the parent
 * through notifyParentLayout, while position, pivot, scale and rotation are just stored and read
 * again by the next coordinate conversion. A controller's page reaches the object through
 * applyGears, which may start a GearTween that later calls setXY by itself until it arrives or its
 * object pointer is cleared.
 */
#include "ui/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/component.h"
#include "ui/controller.h"
#include "ui/list.h"
#include "ui/root.h"
#include "ui/ticker.h"

namespace ui {

std::string_view kindName(Kind kind) {
    switch (kind) {
        case Kind::Image: return "image";
        case Kind::MovieClip: return "movieclip";
        case Kind::Graph: return "graph";
        case Kind::Group: return "group";
        case Kind::Text: return "text";
        case Kind::TextInput: return "textinput";
        case Kind::Loader: return "loader";
        case Kind::Component: return "component";
        case Kind::Button: return "button";
        case Kind::Slider: return "slider";
        case Kind::List: return "list";
        case Kind::Root: return "root";
    }
    return "object";
}

namespace detail {

// Moves an object to the xy gear's value of a newly selected page.
class GearTween : public Animated {
public:
    GearTween(Object* o, Vec2 from, Vec2 to, double duration, Ease ease)
        : object(o), from(from), to(to), duration(duration), ease(ease) {}
    bool advance(double dt) override {
        // killGearTween and the destructor clear the pointer, so a cut-off tween ends here at its
        // next step.
        if (!object || object->isDisposed()) return false;
        elapsed += dt;
        // The share of the duration that has passed; a duration of 0 counts as finished. Two steps
        // of 0.125 s in a 0.5 s tween give k = 0.5, and if the ease turns that into 0.75, a move
        // from x = 0 to x = 100 stands at 75.
        double k = duration > 0 ? elapsed / duration : 1.0;
        if (k >= 1) {
            done = true;
            object->setXY(to.x, to.y);
            return false;
        }
        double e = applyEase(ease, k);
        object->setXY(static_cast<float>(from.x + (to.x - from.x) * e), static_cast<float>(from.y + (to.y - from.y) * e));
        return true;
    }

    // Not an owner: the object must clear this before it goes away.
    Object* object;
    Vec2 from, to;
    double duration;
    Ease ease;
    double elapsed = 0;
    bool done = false;
};

}  // namespace detail

// The click listener is made at once, so onClick can return it without a lookup. The others are
// made by on() at first use.
Object::Object(Kind kind) : kind_(kind), click_(std::make_unique<EventListener>(this, std::string(events::click))) {}

Object::~Object() {
    // The tween is held by shared pointer and may outlive the object, so it must not keep this
    // address.
    if (gearTween_) gearTween_->object = nullptr;
}

void Object::setName(std::string_view name) {
    if (!disposed_) name_ = name;
}
void Object::setLabel(std::string_view label) {
    if (!disposed_) label_ = label;
}
void Object::setPicture(std::shared_ptr<const Picture> picture) {
    if (!disposed_) picture_ = std::move(picture);
}
void Object::setCaption(std::string_view caption) {
    if (!disposed_) caption_ = caption;
}
void Object::setData(std::any value) {
    if (!disposed_) data_ = std::move(value);
}

void Object::setPackageItem(std::string_view packageName, std::string_view itemName, std::string_view url) {
    if (disposed_) return;
    packageName_ = packageName;
    packageItemName_ = itemName;
    resourceUrl_ = url;
}

void Object::setX(float x) { setXY(x, y_); }
void Object::setY(float y) { setXY(x_, y); }

void Object::setXY(float x, float y) {
    if (disposed_) return;
    x_ = x;
    y_ = y;
}

void Object::setSize(float width, float height) {
    if (disposed_) return;
    // An unchanged size stops here, so setting the same size again starts no new layout. Otherwise
    // the object adjusts itself first and the parent is told after that.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    onSizeChanged();
    notifyParentLayout();
}

void Object::setPivot(float px, float py, bool asAnchor) {
    if (disposed_) return;
    pivotX_ = px;
    pivotY_ = py;
    pivotAsAnchor_ = asAnchor;
}

void Object::setScale(float sx, float sy) {
    if (disposed_) return;
    scaleX_ = sx;
    scaleY_ = sy;
}

void Object::setRotation(float degrees) {
    if (!disposed_) rotation_ = degrees;
}

void Object::setAlpha(float a) {
    if (!disposed_) alpha_ = a;
}

void Object::setVisible(bool v) {
    if (disposed_ || visible_ == v) return;
    visible_ = v;
    notifyParentLayout();
}

bool Object::displayed() const {
    if (!visible_) return false;
    // Once its controller is gone, the gear no longer hides the object. While the controller
    // lives, the selected page must be listed: pages {0, 2} show the object on page 0 and hide it
    // on page 1, and an empty list hides it on every page.
    if (displayGear_) {
        if (auto c = displayGear_->controller.lock()) {
            const auto& pages = displayGear_->pages;
            return std::find(pages.begin(), pages.end(), c->selectedIndex()) != pages.end();
        }
    }
    return true;
}

bool Object::effectiveVisible() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->displayed()) return false;
    return true;
}

void Object::setTouchable(bool t) {
    if (!disposed_) touchable_ = t;
}
void Object::setGrayed(bool g) {
    if (!disposed_) grayed_ = g;
}
void Object::setSortingOrder(int order) {
    if (!disposed_) sortingOrder_ = order;
}

void Object::removeFromParent() {
    if (disposed_ || !parent_) return;
    parent_->detachChild(*this);
}

bool Object::onRoot() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->kind_ == Kind::Root) return true;
    return false;
}

void Object::notifyParentLayout() {
    if (parent_) parent_->onChildLayoutChanged(*this);
}

// Transforms: parent = anchor + R * S * (local - pivotPoint).
Vec2 Object::localToParent(Vec2 p) const {
    // A 100 x 100 object at (10, 10) with pivot (0.5, 0.5) and scale 2 has its pivot point at (50,
    // 50). Without pivotAsAnchor the anchor is (60, 60) and the local corner (0, 0) lands at (-40,
    // -40); with it the anchor is (10, 10) and the corner lands at (-90, -90).
    const float pvx = pivotX_ * width_, pvy = pivotY_ * height_;
    const float ax = pivotAsAnchor_ ? x_ : x_ + pvx;
    const float ay = pivotAsAnchor_ ? y_ : y_ + pvy;
    float dx = (p.x - pvx) * scaleX_;
    float dy = (p.y - pvy) * scaleY_;
    if (rotation_ != 0) {
        const double r = rotation_ * std::numbers::pi / 180.0;
        const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
        const float rx = dx * c - dy * s;
        const float ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    return {ax + dx, ay + dy};
}

// Undoes localToParent in the opposite order: the anchor offset, then the rotation by the negative
// angle, then the scale.
Vec2 Object::parentToLocal(Vec2 q) const {
    const float pvx = pivotX_ * width_, pvy = pivotY_ * height_;
    const float ax = pivotAsAnchor_ ? x_ : x_ + pvx;
    const float ay = pivotAsAnchor_ ? y_ : y_ + pvy;
    float dx = q.x - ax;
    float dy = q.y - ay;
    if (rotation_ != 0) {
        const double r = -rotation_ * std::numbers::pi / 180.0;
        const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
        const float rx = dx * c - dy * s;
        const float ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    // A scale of 0 has no inverse, so that axis falls back to the pivot point instead of dividing
    // by zero.
    dx = scaleX_ != 0 ? dx / scaleX_ : 0;
    dy = scaleY_ != 0 ? dy / scaleY_ : 0;
    return {pvx + dx, pvy + dy};
}

Vec2 Object::localToRoot(Vec2 p) const {
    // Stops below the root, whose own transform is not applied. For an object that is not on the
    // root, the result is in the coordinates outside its topmost ancestor.
    for (const Object* o = this; o && o->kind_ != Kind::Root; o = o->parent_) p = o->localToParent(p);
    return p;
}

Vec2 Object::rootToLocal(Vec2 p) const {
    // The parent links run upwards but the conversion must start at the outermost ancestor, so the
    // chain is collected first and then walked backwards.
    std::vector<const Object*> chain;
    for (const Object* o = this; o && o->kind_ != Kind::Root; o = o->parent_) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->parentToLocal(p);
    return p;
}

Rect Object::boundsInParent() const {
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one. A 100 x 20 object turned by 90 degrees about its top-left corner spans x from
    // -20 to 0 and y from 0 to 100.
    const Vec2 c[4] = {localToParent({0, 0}), localToParent({width_, 0}), localToParent({0, height_}),
                       localToParent({width_, height_})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The right and bottom edges are outside: at width 100, x = 99.5 hits and x = 100 does not. An
// object of zero width or height is never hit here.
bool Object::hitTestLocal(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }

EventListener& Object::on(std::string_view eventName) {
    if (eventName == events::click) return *click_;
    auto it = listeners_.find(eventName);
    if (it == listeners_.end())
        it = listeners_.emplace(std::string(eventName), std::make_unique<EventListener>(this, std::string(eventName))).first;
    return *it->second;
}

bool Object::hasEventListeners(std::string_view eventName) const {
    if (eventName == events::click) return !click_->empty();
    auto it = listeners_.find(eventName);
    return it != listeners_.end() && !it->second->empty();
}

void Object::dispatchEvent(std::string_view eventName, std::any data) {
    if (disposed_) return;
    // Checked before on(), which would otherwise create a listener for an event nobody has asked
    // for.
    if (eventName != events::click && listeners_.find(eventName) == listeners_.end()) return;
    on(eventName).call(std::move(data));
}

void Object::removeEventListeners() {
    // Listeners are emptied, not erased, so references handed out by on() stay valid.
    click_->clear();
    for (auto& [name, l] : listeners_) l->clear();
}

void Object::removeEventListeners(std::string_view eventName) {
    if (eventName == events::click) {
        click_->clear();
        return;
    }
    auto it = listeners_.find(eventName);
    if (it != listeners_.end()) it->second->clear();
}

void Object::afterClickDispatch(EventContext& ctx) {
    // A click handler may have disposed the object, and then its list hears nothing. Without a
    // parent the cast gives null as well.
    if (disposed_) return;
    if (auto* list = dynamic_cast<List*>(parent_)) list->itemClicked(*this, ctx);
}

void Object::setDraggable(bool d) {
    if (disposed_) return;
    draggable_ = d;
    if (!d && dragging()) stopDrag();
}

void Object::startDrag(int touchId) {
    if (disposed_) return;
    Root::instance().beginDrag(*this, touchId);
}

void Object::stopDrag() { Root::instance().endDrag(*this); }

bool Object::dragging() const { return Root::instance().draggedObject() == this; }

void Object::requestFocus() {
    if (!disposed_) Root::instance().setFocus(this);
}

void Object::setDisplayGear(DisplayGear gear) {
    if (disposed_) return;
    displayGear_ = std::move(gear);
    notifyParentLayout();
}

void Object::setXYGear(XYGear gear) {
    if (!disposed_) xyGear_ = std::move(gear);
}

void Object::setLookGear(LookGear gear) {
    if (!disposed_) lookGear_ = std::move(gear);
}

void Object::clearGears() {
    killGearTween();
    displayGear_.reset();
    xyGear_.reset();
    lookGear_.reset();
}

void Object::killGearTween() {
    // Clearing the pointer comes before dropping our share, because whoever else holds the tween
    // would go on moving the object.
    if (gearTween_) {
        gearTween_->object = nullptr;
        gearTween_.reset();
    }
}

void Object::applyGears(const Controller& controller, bool tween) {
    if (disposed_) return;
    const int page = controller.selectedIndex();
    // An expired controller locks to null, which never equals the address of a live one, so such a
    // gear is passed over. The page itself is looked up later, in displayed().
    if (displayGear_ && displayGear_->controller.lock().get() == &controller) notifyParentLayout();
    if (xyGear_ && xyGear_->controller.lock().get() == &controller) {
        auto it = xyGear_->values.find(page);
        if (it != xyGear_->values.end()) {
            const Vec2 to = it->second;
            // The old tween must go first, or it would pull the object back towards the earlier
            // page's position. The new one starts from where the object stands now, even halfway
            // through a move.
            killGearTween();
            if (tween && xyGear_->tweenDuration > 0 && !(position() == to)) {
                gearTween_ = std::make_shared<detail::GearTween>(this, position(), to, xyGear_->tweenDuration, xyGear_->ease);
                detail::animate(gearTween_);
            } else {
                setXY(to.x, to.y);
            }
        }
    }
    if (lookGear_ && lookGear_->controller.lock().get() == &controller) {
        auto it = lookGear_->values.find(page);
        if (it != lookGear_->values.end()) {
            const GearLook& look = it->second;
            // These test whether a value is given, not the value itself: grayed = false on a page
            // is applied, while a missing one leaves the object as it is.
            if (look.alpha) setAlpha(*look.alpha);
            if (look.rotation) setRotation(*look.rotation);
            if (look.grayed) setGrayed(*look.grayed);
            if (look.touchable) setTouchable(*look.touchable);
            if (look.scale) setScale(look.scale->x, look.scale->y);
        }
    }
}

void Object::dispose() {
    if (disposed_ || kind_ == Kind::Root) return;
    // Removing from the parent may drop the last owner while we still run.
    std::shared_ptr<Object> keep = weak_from_this().lock();
    // The drag ends while the object is still in its tree and not yet marked as disposed.
    if (dragging()) Root::instance().endDrag(*this);
    // Set before the steps below, so a dispose() called from within them returns at once. It also
    // makes removeFromParent do nothing, which is why the parent is called directly on the next
    // line.
    disposed_ = true;
    if (parent_) parent_->detachChild(*this);
    killGearTween();
    removeEventListeners();
    onDispose();
}

}  // namespace ui
