#pragma once
// A component: children in index order (the index order is also the z-order;
// sortingOrder overrides it among siblings), page controllers and transitions.
#include <memory>
#include <string_view>
#include <vector>

#include "ui/object.h"

namespace ui {

class Controller;
class Transition;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Children. addChild re-parents (and moves an own child to the end);
    // removeChild detaches and keeps the object usable.
    void addChild(std::shared_ptr<Object> child);
    void addChildAt(std::shared_ptr<Object> child, int index);
    void removeChild(const std::shared_ptr<Object>& child);
    void removeChild(Object& child);
    void removeChildAt(int index);
    void removeChildren();
    void setChildIndex(Object& child, int index);
    std::shared_ptr<Object> childAt(int index) const;  // nullptr when out of range
    int numChildren() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<Object> getChild(std::string_view name) const;  // first with that name
    int childIndex(const Object& child) const;                      // -1 when not a child
    // A snapshot, safe to iterate while children are removed or disposed.
    std::vector<std::shared_ptr<Object>> children() const { return children_; }
    // Children from the bottom-most drawn to the top-most (index, then sortingOrder).
    std::vector<std::shared_ptr<Object>> childrenInDrawOrder() const;

    template <class T>
    std::shared_ptr<T> childAs(int index) const { return std::dynamic_pointer_cast<T>(childAt(index)); }
    template <class T>
    std::shared_ptr<T> getChildAs(std::string_view name) const { return std::dynamic_pointer_cast<T>(getChild(name)); }

    // Controllers and transitions, in package order.
    void addController(std::shared_ptr<Controller> controller);
    std::shared_ptr<Controller> controllerAt(int index) const;
    std::shared_ptr<Controller> getController(std::string_view name) const;
    int numControllers() const { return static_cast<int>(controllers_.size()); }
    void addTransition(std::shared_ptr<Transition> transition);
    std::shared_ptr<Transition> transitionAt(int index) const;
    std::shared_ptr<Transition> getTransition(std::string_view name) const;
    int numTransitions() const { return static_cast<int>(transitions_.size()); }

    // Called by the package loader once the whole tree is built; bindings
    // override it to fill their fields (the base does nothing).
    virtual void onConstruct() {}
    // Starts the transitions marked auto-play; the loader calls it after onConstruct.
    void playAutoTransitions();

    // An opaque component is hit by its own bounds where no child is hit.
    bool opaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }

protected:
    explicit Component(Kind kind);
    void onDispose() override;
    virtual void onChildAdded(Object&) {}
    virtual void onChildRemoved(Object&) {}
    // A child's visibility, size or gear changed.
    virtual void onChildLayoutChanged(Object&) {}

private:
    friend class Object;
    void detachChild(Object& child);

    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Controller>> controllers_;
    std::vector<std::shared_ptr<Transition>> transitions_;
    bool opaque_ = false;
};

}  // namespace ui
