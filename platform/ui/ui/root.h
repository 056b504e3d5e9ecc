#pragma once
// The UI root: one for the whole run, of a fixed design size. It owns the
// pointer input (hit testing, taps with bubbling clicks, drags, button and
// slider behaviour), the focus, and the UI update that advances transitions,
// gear tweens, position tweens and movie clips (game time; the frame loop
// calls update()). One touch at a time: a second touch while one is down is
// ignored.
#include <memory>
#include <vector>

#include "ui/component.h"

namespace ui {

class Button;
class Slider;

class Root final : public Component {
public:
    struct Key {
        explicit Key() = default;
    };
    explicit Root(Key);

    static Root& instance();

    // Design size (the root's own size); default 1280 x 720.
    void setDesignSize(float width, float height);
    // The window or screen the root is shown in (uniformly fitted and centred).
    void setScreenSize(float width, float height);
    Vec2 screenToRoot(Vec2 screen) const;
    Vec2 rootToScreen(Vec2 rootPoint) const;
    float screenScale() const;

    // The deepest displayed, touchable object under a root point; nullptr when none.
    Object* hitTest(Vec2 rootPoint) const;

    // Pointer input in root coordinates.
    void pointerDown(int touchId, Vec2 rootPos);
    void pointerMove(int touchId, Vec2 rootPos);
    void pointerUp(int touchId, Vec2 rootPos);
    // Abandons the touch (the window lost focus): no click; a drag ends as a
    // release over nothing.
    void pointerCancel();
    bool touchDown() const { return touch_.down; }
    // Last known position of a touch (of the latest touch when the id is unknown).
    Vec2 touchPosition(int touchId) const;
    // The object under the current or last touch; nullptr when none.
    Object* touchTarget() const;
    std::shared_ptr<Object> touchTargetShared() const { return touchTarget_.lock(); }
    // Movement (root units) past which a press on a draggable object starts a drag.
    void setDragThreshold(float d) { dragThreshold_ = d; }
    float dragThreshold() const { return dragThreshold_; }

    // Drags (see Object::startDrag / stopDrag).
    Object* draggedObject() const;
    void beginDrag(Object& object, int touchId);
    void endDrag(Object& object);

    void setFocus(Object* object);
    Object* focus() const;

    void update(double dt);
    // Hooks update() into the engine's UI phase; once per process, later calls do nothing.
    static void installFrameHook();

    // Back to a fresh state: disposes every child, drops input, focus and
    // pending animations, restores the defaults (tests use it).
    void reset();

private:
    struct Touch {
        int id = -1;
        bool down = false;
        Vec2 pos;
        Vec2 downPos;
        std::weak_ptr<Object> pressed;     // the object hit at the press
        std::weak_ptr<Object> candidate;   // draggable object awaiting the threshold
        std::weak_ptr<Button> button;      // button shown pressed
        std::weak_ptr<Slider> slider;      // slider grabbed
        bool dragStarted = false;
    };
    Object* hitIn(const Component& c, Vec2 pointInC) const;
    void refreshTarget();
    void startCandidateDrag();
    void moveDragged();
    void fireClick(const std::shared_ptr<Object>& hit);

    Touch touch_;
    Vec2 lastPos_;
    std::weak_ptr<Object> touchTarget_;
    std::weak_ptr<Object> dragged_;
    int dragTouch_ = -1;
    Vec2 dragOffset_;  // object position minus finger, in the object's parent coordinates
    std::weak_ptr<Object> focus_;
    float dragThreshold_ = 8;
    float screenW_ = 1280, screenH_ = 720;
};

inline Root& root() { return Root::instance(); }

}  // namespace ui
