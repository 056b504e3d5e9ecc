/*
 * Turns scene values into typed fields and keeps the tree of objects that carry components. A
 * reader getter looks its key up through one shared lookup, and a value of the wrong type is
 * logged and replaced by the caller's default. Timed waits, start steps and end-of-frame
 * destruction are handed to the Runtime, while the tree holds the flags and counters that describe
 * its state. Teardown marks an object destroyed before anything else, and the mutators that test
 * that mark then do nothing.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

// ---------------------------------------------------------------- FieldReader

FieldReader::FieldReader(const nlohmann::json& fields, std::string context,
                         std::function<Object*(std::string_view)> resolve)
    : fields_(fields), context_(std::move(context)), resolve_(std::move(resolve)) {}

// Fields that are not a JSON object count as having no keys, so the getters fall back to their
// defaults without logging.
const nlohmann::json* FieldReader::raw(std::string_view key) const {
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &*it;
}

bool FieldReader::has(std::string_view key) const { return raw(key) != nullptr; }

void FieldReader::fail(std::string_view key, std::string_view what) const {
    Log::error(context_ + ", field \"" + std::string(key) + "\": " + std::string(what));
}

bool FieldReader::boolean(std::string_view key, bool def) const {
    auto v = raw(key);
    if (!v) return def;
    if (!v->is_boolean()) {
        fail(key, "expected true or false");
        return def;
    }
    return v->get<bool>();
}

double FieldReader::number(std::string_view key, double def) const {
    auto v = raw(key);
    if (!v) return def;
    if (!v->is_number()) {
        fail(key, "expected a number");
        return def;
    }
    return v->get<double>();
}

int FieldReader::integer(std::string_view key, int def) const {
    auto v = raw(key);
    if (!v) return def;
    // A value written as 3.0 is stored as a float, so it is reported here and the default is used.
    if (!v->is_number_integer()) {
        fail(key, "expected an integer");
        return def;
    }
    return v->get<int>();
}

std::string FieldReader::text(std::string_view key, std::string def) const {
    auto v = raw(key);
    if (!v) return def;
    if (!v->is_string()) {
        fail(key, "expected a text");
        return def;
    }
    return v->get<std::string>();
}

Object* FieldReader::object(std::string_view key) const {
    auto path = text(key);
    // An absent key, an empty text and a value of the wrong type all end here; only a path that
    // was given but not found logs the missing object.
    if (path.empty()) return nullptr;
    Object* o = resolvePath(path);
    if (!o) fail(key, "no object \"" + path + "\" in the scene");
    return o;
}

// ---------------------------------------------------------------- Component

void Component::after(double seconds, std::function<void()> fn) {
    if (destroyed_) return;
    Runtime::get().scheduleWait(*this, seconds, std::move(fn));
}

// ---------------------------------------------------------------- Object

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

Object* Object::addChild(std::shared_ptr<Object> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

// Walks one name per pass: "A/B" first looks for a live child "A", then continues from it with
// "B". An empty path returns this object, and among live siblings of the same name the first added
// wins.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

void Object::attach(std::shared_ptr<Component> c) {
    if (destroyed_) return;
    // The owner is set before onCreate runs, because object() dereferences this pointer.
    c->object_ = this;
    components_.push_back(c);
    auto& rt = Runtime::get();
    if (rt.creating_) {
        rt.creating_->push_back(c);
    } else {
        c->onCreate();
        rt.scheduleStart(*c);
    }
}

bool Object::isActive() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

bool Object::pendingDestroyInChain() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->pendingDestroy_) return true;
    return false;
}

// Sums the counters up to the root, so deactivating a parent also changes the value seen by its
// descendants: 2 here and 1 above give 3, then 4 once the parent is switched off. Reactivation
// does not lower it.
unsigned Object::activationEpoch() const {
    unsigned e = 0;
    for (const Object* o = this; o; o = o->parent_) e += o->epoch_;
    return e;
}

void Object::setActive(bool active) {
    if (destroyed_ || active_ == active) return;
    active_ = active;
    if (!active) ++epoch_;  // drops the waits of this subtree
}

void Object::markPersistent() {
    if (destroyed_) return;
    persistent_ = true;
}

void Object::destroyNow() {
    if (destroyed_) return;
    // Set first so that a nested call returns at once and attach cannot grow components_ during
    // the loop below. Children are torn down before this object's own components.
    destroyed_ = true;
    for (auto& child : children_) child->destroyNow();
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        // Life tokens expire before onDestroy, so work bound to them is already cut off when that
        // hook runs.
        c->life_.reset();
        c->onDestroy();
    }
}

void destroy(Object& object) { Runtime::get().markForDestroy(object); }

Object& createObject(std::string name) { return Runtime::get().createObject(std::move(name)); }

}  // namespace engine
