/*
 * Keeps two process-wide tables, one from item URL to factory and one from class name to caster,
 * and carries out the checks that generated bindings run against the object being built. A binding
 * check looks a member up by index, then compares its name. Any mismatch goes through fail, which
 * logs it and marks the build as failed, and the caller gets nullptr. Once an object is finished,
 * a wrong class is only logged by wrongInstance.
 */
#include "ui/registry.h"

#include <map>

#include "engine/log.h"
#include "ui/controller.h"
#include "ui/package_build.h"
#include "ui/transition.h"

namespace ui {

namespace {

// A function-local static is created on first use, so registering from another file's static
// initializer works whatever the initialization order. The std::less<> comparator lets a
// string_view be looked up without building a string.
std::map<std::string, ItemRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, ItemRegistry::Factory, std::less<>> map;
    return map;
}

std::map<std::string, ItemRegistry::Caster, std::less<>>& casters() {
    static std::map<std::string, ItemRegistry::Caster, std::less<>> map;
    return map;
}

std::string describe(const Object& o) {
    std::string s = "a " + std::string(kindName(o.kind()));
    if (!o.resourceUrl().empty()) s += " of item '" + o.packageItemName() + "' (" + o.resourceUrl() + ")";
    return s;
}

}  // namespace

// An empty factory erases the entry instead of being stored, so whatever find returns can be
// called and has() means the item has a usable factory.
void ItemRegistry::set(std::string_view url, Factory factory) {
    if (!factory) {
        remove(url);
        return;
    }
    factories().insert_or_assign(std::string(url), std::move(factory));
}

void ItemRegistry::remove(std::string_view url) {
    auto& map = factories();
    if (auto it = map.find(url); it != map.end()) map.erase(it);
}

// The pointer leads into the map. Registering other URLs leaves it valid, and setting the same URL
// again changes the factory behind it, but remove or clear leaves it dangling.
const ItemRegistry::Factory* ItemRegistry::find(std::string_view url) {
    auto& map = factories();
    auto it = map.find(url);
    return it == map.end() ? nullptr : &it->second;
}

std::size_t ItemRegistry::size() {
    return factories().size();
}

void ItemRegistry::clear() {
    factories().clear();
    casters().clear();
}

void ItemRegistry::setCaster(std::string_view className, Caster caster) {
    if (!caster) {
        if (auto it = casters().find(className); it != casters().end()) casters().erase(it);
        return;
    }
    casters().insert_or_assign(std::string(className), caster);
}

// The void pointer must be cast back to exactly the class registered under className. A null
// object, an unknown class name and an object of another class all give nullptr; hasCaster tells
// the second case apart.
void* ItemRegistry::cast(std::string_view className, Object* object) {
    if (!object) return nullptr;
    auto it = casters().find(className);
    return it == casters().end() ? nullptr : it->second(object);
}

bool ItemRegistry::hasCaster(std::string_view className) {
    return casters().find(className) != casters().end();
}

namespace binding {

// Returns normally after marking the object, so each caller still has to hand back nullptr itself.
void fail(const Object& self, std::string_view what) {
    std::string line = "ui: item '" + self.packageItemName() + "'";
    if (!self.resourceUrl().empty()) line += " (" + self.resourceUrl() + ")";
    line += ": " + std::string(what);
    engine::Log::error(line);
    detail::markBuildFailed(self);
}

std::shared_ptr<Object> childAt(Component& self, int index, std::string_view name) {
    auto o = self.childAt(index);
    if (!o) {
        fail(self, "child " + std::to_string(index) + " '" + std::string(name) + "' is missing (the item has " +
                       std::to_string(self.numChildren()) + " children)");
        return nullptr;
    }
    // The index alone is not enough: if the children were reordered so that index 2 now holds
    // 'icon' where the binding expects 'title', this reports it instead of binding the wrong
    // child.
    if (o->name() != name) {
        fail(self, "child " + std::to_string(index) + " is named '" + o->name() + "', the binding expects '" +
                       std::string(name) + "'");
        return nullptr;
    }
    return o;
}

void wrongClass(const Object& self, int index, std::string_view name, std::string_view expected, const Object& found) {
    std::string what = "child " + std::to_string(index) + " '" + std::string(name) + "' is " + describe(found) +
                       ", the binding expects " + std::string(expected);
    // The hint is added only for a child that comes from an item without a factory. A plain object
    // has no URL, so registration cannot explain its class.
    if (!found.resourceUrl().empty() && !ItemRegistry::has(found.resourceUrl()))
        what += " (nothing is registered for " + found.resourceUrl() + ": was the binder run?)";
    fail(self, what);
}

std::shared_ptr<Controller> controller(Component& self, int index, std::string_view name) {
    auto c = self.controllerAt(index);
    if (!c) {
        fail(self, "controller " + std::to_string(index) + " '" + std::string(name) + "' is missing");
        return nullptr;
    }
    if (c->name() != name) {
        fail(self, "controller " + std::to_string(index) + " is named '" + c->name() + "', the binding expects '" +
                       std::string(name) + "'");
        return nullptr;
    }
    return c;
}

std::shared_ptr<Transition> transition(Component& self, int index, std::string_view name) {
    auto t = self.transitionAt(index);
    if (!t) {
        fail(self, "transition " + std::to_string(index) + " '" + std::string(name) + "' is missing");
        return nullptr;
    }
    if (t->name() != name) {
        fail(self, "transition " + std::to_string(index) + " is named '" + t->name() + "', the binding expects '" +
                       std::string(name) + "'");
        return nullptr;
    }
    return t;
}

// Logs without calling fail, since the object already exists and there is no build left to abort.
void wrongInstance(std::string_view url, std::string_view expected, const Object* found) {
    if (!found) return;  // the build itself was reported
    std::string line = "ui: item '" + found->packageItemName() + "' (" + std::string(url) + ") was built as a " +
                       std::string(kindName(found->kind())) + ", not as " + std::string(expected);
    if (!ItemRegistry::has(url)) line += " (nothing is registered for it: was the binder run?)";
    engine::Log::error(line);
}

}  // namespace binding
}  // namespace ui
