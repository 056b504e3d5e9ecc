#pragma once
// The base of everything on screen. Objects are held by shared ownership (a
// parent owns its children); dispose() makes an object inert: it leaves its
// parent, drops its listeners, tweens and drags, and every later call on it
// does nothing, while reads stay safe. Game code may keep pointers to disposed
// objects.
//
// Geometry: (x, y) is in the parent's coordinates. With pivotAsAnchor, (x, y)
// is where the pivot point stands; otherwise it is the unscaled top-left
// corner. Scale and rotation (degrees, clockwise with y down) apply about the
// pivot point. Coordinate conversion includes rotation.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ease.h"
#include "ui/event.h"
#include "ui/geometry.h"

namespace ui {

class Component;
class Controller;
namespace detail {
class GearTween;
}

enum class Kind { Image, MovieClip, Graph, Group, Text, TextInput, Loader, Component, Button, Slider, List, Root };
std::string_view kindName(Kind kind);

// Gears tie a property of a child to a page controller of its parent component.
struct DisplayGear {
    std::weak_ptr<Controller> controller;
    std::vector<int> pages;  // pages on which the object may show
};

struct XYGear {
    std::weak_ptr<Controller> controller;
    std::map<int, Vec2> values;  // page -> position; pages not listed leave it alone
    double tweenDuration = 0;    // > 0: tweened when the global switch allows it
    Ease ease = Ease::QuadOut;
};

struct GearLook {
    std::optional<float> alpha;
    std::optional<float> rotation;
    std::optional<bool> grayed;
    std::optional<bool> touchable;
    std::optional<Vec2> scale;
};

struct LookGear {
    std::weak_ptr<Controller> controller;
    std::map<int, GearLook> values;  // page -> look; pages not listed leave it alone
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string_view name);
    // Human-readable text drawn in place of the picture.
    const std::string& label() const { return label_; }
    void setLabel(std::string_view label);
    // What the player sees of it: a picture, and a caption in the current
    // language (both may be empty; the label is for developers).
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    void setPicture(std::shared_ptr<const Picture> picture);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view caption);
    std::any& data() { return data_; }
    const std::any& data() const { return data_; }
    void setData(std::any value);

    // The package item this object was built from; readable after dispose.
    void setPackageItem(std::string_view packageName, std::string_view itemName, std::string_view url);
    const std::string& packageName() const { return packageName_; }
    const std::string& packageItemName() const { return packageItemName_; }
    const std::string& resourceUrl() const { return resourceUrl_; }

    // Geometry.
    float x() const { return x_; }
    float y() const { return y_; }
    Vec2 position() const { return {x_, y_}; }
    void setX(float x);
    void setY(float y);
    void setXY(float x, float y);
    void setPosition(Vec2 p) { setXY(p.x, p.y); }
    float width() const { return width_; }
    float height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    void setSize(float width, float height);
    void setWidth(float w) { setSize(w, height_); }
    void setHeight(float h) { setSize(width_, h); }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    // Keeps x and y numerically; with asAnchor the object moves so that its
    // pivot point stands at (x, y).
    void setPivot(float px, float py, bool asAnchor = false);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float sx, float sy);
    float rotation() const { return rotation_; }
    void setRotation(float degrees);  // accumulates, never wrapped

    // Look and input.
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool visible() const { return visible_; }  // the object's own flag
    void setVisible(bool v);
    // Own flag and display gear.
    bool displayed() const;
    // Own flag, display gear, and every ancestor displayed.
    bool effectiveVisible() const;
    bool touchable() const { return touchable_; }
    void setTouchable(bool t);
    bool grayed() const { return grayed_; }
    void setGrayed(bool g);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    // Tree.
    Component* parent() const { return parent_; }
    void removeFromParent();
    // True when the parent chain ends at the UI root.
    bool onRoot() const;

    // Coordinates.
    Vec2 localToParent(Vec2 local) const;
    Vec2 parentToLocal(Vec2 inParent) const;
    Vec2 localToRoot(Vec2 local) const;
    Vec2 rootToLocal(Vec2 rootPoint) const;
    // Axis-aligned bounds in the parent's coordinates.
    Rect boundsInParent() const;
    // Whether a point in local coordinates lies on the object.
    virtual bool hitTestLocal(Vec2 local) const;

    // Events: one name space per object.
    EventListener& on(std::string_view eventName);
    EventListener& onClick() { return *click_; }
    EventListener& onDragStart() { return on(events::dragStart); }
    EventListener& onDragMove() { return on(events::dragMove); }
    EventListener& onDragEnd() { return on(events::dragEnd); }
    EventListener& onDrop() { return on(events::drop); }
    bool hasEventListeners(std::string_view eventName) const;
    // To this object only; no bubbling.
    void dispatchEvent(std::string_view eventName, std::any data = {});
    void removeEventListeners();
    void removeEventListeners(std::string_view eventName);

    // Dragging (needs the object to be shared-owned).
    bool draggable() const { return draggable_; }
    void setDraggable(bool d);
    // Follows a touch that is already down, from its next move on.
    void startDrag(int touchId);
    // Ends a drag without drag end.
    void stopDrag();
    bool dragging() const;

    void requestFocus();

    // Gears (set by the package loader).
    void setDisplayGear(DisplayGear gear);
    void setXYGear(XYGear gear);
    void setLookGear(LookGear gear);
    const DisplayGear* displayGear() const { return displayGear_ ? &*displayGear_ : nullptr; }
    const XYGear* xyGear() const { return xyGear_ ? &*xyGear_ : nullptr; }
    const LookGear* lookGear() const { return lookGear_ ? &*lookGear_ : nullptr; }
    void clearGears();
    // Applies the gears that refer to this controller (used by Controller).
    void applyGears(const Controller& controller, bool tween);

    // Disposing twice does nothing; safe inside the object's own events.
    void dispose();
    bool isDisposed() const { return disposed_; }

protected:
    explicit Object(Kind kind);
    // Subclass clean-up at dispose (children, transitions, content).
    virtual void onDispose() {}
    // Geometry changed (lists re-layout, sliders move their grip).
    virtual void onSizeChanged() {}
    void notifyParentLayout();

private:
    friend class Component;
    friend class EventListener;
    void afterClickDispatch(EventContext& ctx);
    void killGearTween();

    Kind kind_;
    std::string name_;
    std::string label_;
    std::shared_ptr<const Picture> picture_;
    std::string caption_;
    std::any data_;
    std::string packageName_;
    std::string packageItemName_;
    std::string resourceUrl_;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    float pivotX_ = 0, pivotY_ = 0;
    bool pivotAsAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, grayed_ = false, draggable_ = false, disposed_ = false;
    int sortingOrder_ = 0;
    Component* parent_ = nullptr;
    std::unique_ptr<EventListener> click_;
    std::map<std::string, std::unique_ptr<EventListener>, std::less<>> listeners_;
    std::optional<DisplayGear> displayGear_;
    std::optional<XYGear> xyGear_;
    std::optional<LookGear> lookGear_;
    std::shared_ptr<detail::GearTween> gearTween_;
};

// Checked cast: nullptr when the object is of another class.
template <class T>
std::shared_ptr<T> objectAs(const std::shared_ptr<Object>& o) {
    return std::dynamic_pointer_cast<T>(o);
}

}  // namespace ui
