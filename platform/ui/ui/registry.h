#pragma once
// The item-extension registry: which class to instantiate for a package item,
// keyed by the item's URL ("ui://" + package id + item id). It belongs to the
// toolkit, not to a package, so it outlives removing and re-adding packages.
// Every object built from a registered item is of the registered class, also
// as a child, a list item or a loader's content.
//
// The helpers in ui::binding are what generated binding classes call from
// onConstruct(): checked, by-index access that reports a package that does not
// match its binding instead of handing out a wrong pointer.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/component.h"

namespace ui {

class Controller;
class Transition;

class ItemRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    // Casts to a class that the caller may only have forward-declared; returns
    // the object as that class, or nullptr when it is of another class.
    using Caster = void* (*)(Object*);

    // Registering a URL again replaces the entry.
    static void set(std::string_view url, Factory factory);
    static void remove(std::string_view url);
    // nullptr when nothing is registered for the URL.
    static const Factory* find(std::string_view url);
    static bool has(std::string_view url) { return find(url) != nullptr; }
    static std::size_t size();
    // Drops every entry and caster (tests).
    static void clear();

    // Checked casts to hand-written binding classes, by qualified class name
    // ("UIQuillor::UI_UIMain"). The binder registers one per such class.
    static void setCaster(std::string_view className, Caster caster);
    static void* cast(std::string_view className, Object* object);
    static bool hasCaster(std::string_view className);
};

namespace binding {

// Reports a binding that does not fit the object being built; the object's
// creation then fails (create() returns nullptr) instead of going on with an
// unset field.
void fail(const Object& self, std::string_view what);

// The child at `index`, checked to exist and to carry the field's name.
std::shared_ptr<Object> childAt(Component& self, int index, std::string_view name);
void wrongClass(const Object& self, int index, std::string_view name, std::string_view expected, const Object& found);

template <class T>
std::shared_ptr<T> child(Component& self, int index, std::string_view name, std::string_view expected) {
    auto o = childAt(self, index, name);
    if (!o) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(o);
    if (!typed) wrongClass(self, index, name, expected, *o);
    return typed;
}

// A child whose class is hand-written (known here by name only).
template <class T>
std::shared_ptr<T> extensionChild(Component& self, int index, std::string_view name, std::string_view className) {
    auto o = childAt(self, index, name);
    if (!o) return nullptr;
    void* p = ItemRegistry::cast(className, o.get());
    if (!p) {
        wrongClass(self, index, name, className, *o);
        return nullptr;
    }
    return std::shared_ptr<T>(o, static_cast<T*>(p));
}

std::shared_ptr<Controller> controller(Component& self, int index, std::string_view name);
std::shared_ptr<Transition> transition(Component& self, int index, std::string_view name);

// The result of create() as the binding class; nullptr (and a report) when the
// item could not be built or is bound to another class.
void wrongInstance(std::string_view url, std::string_view expected, const Object* found);

template <class T>
std::shared_ptr<T> instance(std::shared_ptr<Object> created, std::string_view url, std::string_view className) {
    auto typed = std::dynamic_pointer_cast<T>(created);
    if (!typed) wrongInstance(url, className, created.get());
    return typed;
}

template <class T>
std::shared_ptr<T> extensionInstance(std::shared_ptr<Object> created, std::string_view url, std::string_view className) {
    void* p = created ? ItemRegistry::cast(className, created.get()) : nullptr;
    if (!p) {
        wrongInstance(url, className, created.get());
        return nullptr;
    }
    return std::shared_ptr<T>(created, static_cast<T*>(p));
}

}  // namespace binding
}  // namespace ui
