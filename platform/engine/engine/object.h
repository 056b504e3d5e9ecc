#pragma once
// Engine objects and components. Objects are owned by the world (roots) or by
// their parent; components by their object. Game code keeps weak handles
// (Ref<T>) or shared pointers; operations on a destroyed object do nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class Component;

// Reads a component's editor values from the scene description, reporting
// wrong types by scene, object, component and field.
class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string context, std::function<Object*(std::string_view)> resolve);
    bool has(std::string_view key) const;
    bool boolean(std::string_view key, bool def) const;
    double number(std::string_view key, double def) const;
    int integer(std::string_view key, int def) const;
    std::string text(std::string_view key, std::string def = "") const;
    // An object path within the scene ("Canvas/Time"); nullptr and an error when missing.
    Object* object(std::string_view key) const;
    const nlohmann::json* raw(std::string_view key) const;
    Object* resolvePath(std::string_view path) const { return resolve_ ? resolve_(path) : nullptr; }
    void fail(std::string_view key, std::string_view what) const;
    const std::string& context() const { return context_; }

private:
    const nlohmann::json& fields_;
    std::string context_;
    std::function<Object*(std::string_view)> resolve_;
};

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame(double /*dt*/) {}
    virtual void onDestroy() {}
    virtual void applyFields(const FieldReader& /*fields*/) {}
    // Runs a named action (what a scene wires a button press to); false if unknown.
    virtual bool invoke(std::string_view /*action*/) { return false; }

    Object& object() const { return *object_; }
    bool isDestroyed() const { return destroyed_; }
    bool isStarted() const { return started_; }

    // Runs fn once after `seconds` of game time, on a later frame, never inside
    // this call. Dropped when this component is destroyed or its object is
    // deactivated before the wait ends.
    void after(double seconds, std::function<void()> fn);
    // Expires when the component is destroyed; used to bind other timed work to it.
    std::weak_ptr<const void> lifeToken() const { return life_; }

protected:
    // From onCreate: the component cannot work (what it needs could not be
    // made, and it said so); its onStart will not run.
    void cancelStart() { startCancelled_ = true; }

private:
    friend class Object;
    friend class Runtime;
    Object* object_ = nullptr;
    bool destroyed_ = false;
    bool started_ = false;
    bool startCancelled_ = false;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

// A weak handle to a component: get() is nullptr once it is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) {  // NOLINT: implicit on purpose
        if (c) ptr_ = std::static_pointer_cast<T>(c->shared_from_this());
    }
    T* get() const {
        auto p = ptr_.lock();
        return p && !p->isDestroyed() ? p.get() : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<T> ptr_;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string name = {});
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    Object* addChild(std::shared_ptr<Object> child);
    // "A/B/C" below this object.
    Object* find(std::string_view path) const;

    // Adds a component. Outside a scene load its creation step runs at once;
    // during a load it runs with the rest of the scene. Its start step runs at
    // the start of the next frame.
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::shared_ptr<Component> c);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->isDestroyed()) return p;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    void setActive(bool active);
    bool activeSelf() const { return active_; }
    bool isActive() const;  // this and every parent active
    void markPersistent();
    bool isPersistent() const { return persistent_; }
    bool isDestroyed() const { return destroyed_; }
    // Destroy was asked for this object or a parent; it goes at the end of the frame.
    bool pendingDestroyInChain() const;
    // Bumped at every deactivation; timed waits started before it are dropped.
    unsigned activationEpoch() const;

private:
    friend class Runtime;
    friend void destroy(Object& object);
    void destroyNow();

    std::string name_;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool active_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    unsigned epoch_ = 0;
};

// Destroys the object (and its children) at the end of the frame.
void destroy(Object& object);

// Creates a root object in the current world.
Object& createObject(std::string name);

// First live component of type T among all loaded objects, persistent ones included.
template <class T>
T* findFirst();

}  // namespace engine

#include "engine/runtime.h"

namespace engine {
template <class T>
T* findFirst() {
    T* found = nullptr;
    Runtime::get().forEachObject([&](Object& o) {
        if (!found && !o.isDestroyed()) found = o.get<T>();
    });
    return found;
}
}  // namespace engine
