/*
 * Owns an ordered list of children and keeps each child's parent pointer in step with it. Adding,
 * moving and removing go through addChildAt and detachChild, which change the list first, then the
 * pointer, then call the hook, so a subclass sees the finished state. Controllers and transitions
 * get a plain back pointer to the component, cleared when it is destroyed.
 */
#include "ui/component.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "ui/controller.h"
#include "ui/transition.h"

namespace ui {

Component::Component() : Object(Kind::Component) {}
Component::Component(Kind kind) : Object(kind) {}

// Children, transitions and controllers are shared and may outlive this object, so their back
// pointers are cleared here; otherwise they would dangle.
Component::~Component() {
    for (auto& c : children_) c->parent_ = nullptr;
    for (auto& t : transitions_) {
        t->owner_ = nullptr;
        t->dispose();
    }
    for (auto& c : controllers_) c->owner_ = nullptr;
}

void Component::addChild(std::shared_ptr<Object> child) { addChildAt(std::move(child), numChildren()); }

void Component::addChildAt(std::shared_ptr<Object> child, int index) {
    if (!child || isDisposed() || child->isDisposed() || child.get() == this) return;
    // Walks up from this component: adopting one of its own ancestors would close a loop of owning
    // pointers that could never be freed.
    for (const Object* o = parent(); o; o = o->parent())
        if (o == child.get()) {
            engine::Log::error("ui: cannot add '" + child->name() + "' into its own descendant '" + name() + "'");
            return;
        }
    if (child->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), child);
        const int old = static_cast<int>(it - children_.begin());
        children_.erase(it);
        // The index refers to the list before the erase, so it shifts down by one when the child
        // came from further left. In A B C D, moving A to 3 becomes 2 and gives B C A D; addChild
        // passes 4, which becomes 3 and puts A last.
        if (index > old) --index;
        index = std::clamp(index, 0, numChildren());
        children_.insert(children_.begin() + index, child);
        onChildLayoutChanged(*child);
        return;
    }
    // The old parent lets go first, so the child is never in two lists. The by-value shared
    // pointer keeps it alive in between.
    if (child->parent_) child->parent_->detachChild(*child);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    onChildAdded(*child);
}

void Component::detachChild(Object& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    // The list may hold the last reference; this one keeps the child alive until onChildRemoved
    // returns.
    std::shared_ptr<Object> keep = *it;
    children_.erase(it);
    child.parent_ = nullptr;
    onChildRemoved(child);
}

void Component::removeChild(const std::shared_ptr<Object>& child) {
    if (child) removeChild(*child);
}

void Component::removeChild(Object& child) {
    if (isDisposed() || child.parent_ != this) return;
    detachChild(child);
}

void Component::removeChildAt(int index) {
    if (auto c = childAt(index)) removeChild(*c);
}

void Component::removeChildren() {
    if (isDisposed()) return;
    // Runs over the copy from children(), since detachChild erases from the real list.
    for (auto& c : children()) detachChild(*c);
}

void Component::setChildIndex(Object& child, int index) {
    if (isDisposed() || child.parent_ != this) return;
    addChildAt(child.shared_from_this(), index);
}

std::shared_ptr<Object> Component::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Object> Component::getChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Component::childIndex(const Object& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

std::vector<std::shared_ptr<Object>> Component::childrenInDrawOrder() const {
    std::vector<std::shared_ptr<Object>> v = children_;
    // The sort must be stable so that equal orders keep their index order: A, B, C with orders 0,
    // 5, 0 are drawn A, C, B.
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a->sortingOrder() < b->sortingOrder(); });
    return v;
}

void Component::addController(std::shared_ptr<Controller> controller) {
    if (!controller || isDisposed()) return;
    controller->owner_ = this;
    controllers_.push_back(std::move(controller));
}

std::shared_ptr<Controller> Component::controllerAt(int index) const {
    if (index < 0 || index >= numControllers()) return nullptr;
    return controllers_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Controller> Component::getController(std::string_view name) const {
    for (auto& c : controllers_)
        if (c->name() == name) return c;
    return nullptr;
}

void Component::addTransition(std::shared_ptr<Transition> transition) {
    if (!transition || isDisposed()) return;
    transition->owner_ = this;
    transitions_.push_back(std::move(transition));
}

std::shared_ptr<Transition> Component::transitionAt(int index) const {
    if (index < 0 || index >= numTransitions()) return nullptr;
    return transitions_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Transition> Component::getTransition(std::string_view name) const {
    for (auto& t : transitions_)
        if (t->name() == name) return t;
    return nullptr;
}

void Component::playAutoTransitions() {
    if (isDisposed()) return;
    for (auto& t : transitions_)
        if (t->autoPlay()) t->play(t->autoPlayTimes(), t->autoPlayDelay());
}

void Component::onDispose() {
    // The copied list keeps this loop valid even if disposing a child changes children_.
    for (auto& c : children()) c->dispose();
    for (auto& t : transitions_) t->dispose();
    for (auto& c : controllers_) c->dispose();
}

}  // namespace ui
