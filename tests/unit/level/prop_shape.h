#pragma once
// Table tests of bound scene props: a row creates its class through the
// package and walks its typed fields in declaration order; the walk checks
// each field against the object's controller, child or transition at the same
// index (name, identity, exact class) and that nothing is left over.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "UIQuillor/UIQuillorBinder.h"
#include "engine/log.h"
#include "level/props/drop_target.h"
#include "ui/component.h"
#include "ui/controller.h"
#include "ui/leaves.h"
#include "ui/loader.h"
#include "ui/package.h"
#include "ui/registry.h"
#include "ui/root.h"
#include "ui/transition.h"

namespace proptest {

// The game's package "UIQuillor" added and bound, errors captured.
class PropPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        clean();
        sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(line);
        });
        ASSERT_NE(ui::Packages::add("UIQuillor"), nullptr) << allErrors();
        UIQuillor::UIQuillorBinder::BindAll();
    }
    void TearDown() override {
        EXPECT_TRUE(errors_.empty()) << allErrors();
        engine::Log::removeSink(sink_);
        clean();
    }
    static void clean() {
        ui::root().reset();
        ui::Packages::reset();
        ui::ItemRegistry::clear();
        ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
    }
    std::string allErrors() const {
        std::string s;
        for (auto& e : errors_) s += e + "\n";
        return s;
    }

private:
    int sink_ = 0;
    std::vector<std::string> errors_;
};

class Shape {
public:
    explicit Shape(std::string item) : item_(std::move(item)) {}

    // The created object: of exactly class Cls, from the item, with the URL;
    // creating it by URL gives the same class. False stops the walk.
    template <class Cls>
    bool made(const std::shared_ptr<Cls>& obj, const std::string& url) {
        EXPECT_EQ(std::string(Cls::URL), url) << item_;
        if (!obj) {
            ADD_FAILURE() << item_ << ": CreateInstance gave nothing";
            return false;
        }
        EXPECT_TRUE(typeid(*obj) == typeid(Cls)) << item_;
        EXPECT_EQ(obj->resourceUrl(), url) << item_;
        EXPECT_EQ(obj->packageItemName(), item_);
        auto byUrl = ui::createFromUrl(url);
        EXPECT_TRUE(byUrl && typeid(*byUrl) == typeid(Cls)) << item_ << ": created by URL";
        object_ = obj;
        return true;
    }

    void controller(const char* name, const std::shared_ptr<ui::Controller>& field) {
        const int i = controllers_++;
        ASSERT_NE(field, nullptr) << item_ << ".m_" << name;
        EXPECT_EQ(field, object_->controllerAt(i)) << item_ << ".m_" << name;
        EXPECT_EQ(field->name(), name) << item_ << " controller " << i;
    }

    template <class T>
    void child(const char* name, const std::shared_ptr<T>& field) {
        const int i = children_++;
        ASSERT_NE(field, nullptr) << item_ << ".m_" << name;
        EXPECT_EQ(std::shared_ptr<ui::Object>(field), object_->childAt(i)) << item_ << ".m_" << name;
        EXPECT_EQ(field->name(), name) << item_ << " child " << i;
        EXPECT_TRUE(typeid(*field) == typeid(T)) << item_ << ".m_" << name << " is a " << typeid(*field).name();
    }

    void transition(const char* name, const std::shared_ptr<ui::Transition>& field) {
        const int i = transitions_++;
        ASSERT_NE(field, nullptr) << item_ << ".m_" << name;
        EXPECT_EQ(field, object_->transitionAt(i)) << item_ << ".m_" << name;
        EXPECT_EQ(field->name(), name) << item_ << " transition " << i;
    }

    void finish() const {
        EXPECT_EQ(object_->numControllers(), controllers_) << item_ << ": controllers";
        EXPECT_EQ(object_->numChildren(), children_) << item_ << ": children";
        EXPECT_EQ(object_->numTransitions(), transitions_) << item_ << ": transitions";
    }

private:
    std::string item_;
    std::shared_ptr<ui::Component> object_;
    int controllers_ = 0, children_ = 0, transitions_ = 0;
};

struct Row {
    const char* item;
    const char* id;
    void (*walk)(Shape&);

    void check() const {
        Shape shape(item);
        walk(shape);
    }
};

inline void PrintTo(const Row& row, std::ostream* os) { *os << row.item; }

// A member of the drop-target family, made through its class: the object, its
// hooks and its own stateBangding.
struct DropMember {
    std::shared_ptr<ui::Component> prop;
    level::DropTargetHooks* hooks = nullptr;
    std::function<void()> stateBangding;
};

struct DropRow {
    Row shape;
    DropMember (*make)();
};

inline void PrintTo(const DropRow& row, std::ostream* os) { *os << row.shape.item; }

}  // namespace proptest

// A row: the item, its id, then its fields in order.
#define PROP(item, id, ...)                                                   \
    proptest::Row {                                                           \
        #item, id, [](proptest::Shape& s) {                                   \
            auto made = UIQuillor::UI_##item::CreateInstance();               \
            if (!s.made(made, std::string("ui://nttwkbgr") + id)) return;     \
            [[maybe_unused]] auto& p = *made;                                 \
            __VA_ARGS__                                                       \
            s.finish();                                                       \
        }                                                                     \
    }
// The field's declared type must be exactly the kind's class.
#define PROP_CHILD(n, Type)                                                                      \
    static_assert(std::is_same_v<decltype(p.m_##n), std::shared_ptr<Type>>, "m_" #n " type"); \
    s.child<Type>(#n, p.m_##n);
#define CTRL(n) s.controller(#n, p.m_##n);
#define TRANS(n) s.transition(#n, p.m_##n);
#define IMG(n) PROP_CHILD(n, ui::Image)
#define LDR(n) PROP_CHILD(n, ui::Loader)
#define GRP(n) PROP_CHILD(n, ui::Group)
#define MC(n) PROP_CHILD(n, ui::MovieClip)
#define BOUND(n, cls) PROP_CHILD(n, UIQuillor::cls)
#define DROP_MEMBER(item, Base)                                                  \
    []() -> proptest::DropMember {                                               \
        static_assert(std::is_base_of_v<Base, UIQuillor::UI_##item>, #item);     \
        auto p = UIQuillor::UI_##item::CreateInstance();                         \
        if (!p) return {};                                                       \
        return {p, p.get(), [p] { p->stateBangding(); }};                        \
    }
// A drop target on the shared base, and one whose hand-written class adds
// members of its own.
#define DROP(item, id, ...) \
    proptest::DropRow { PROP(item, id, __VA_ARGS__), DROP_MEMBER(item, level::DropTarget) }
#define DROP_EXT(item, id, ...) \
    proptest::DropRow { PROP(item, id, __VA_ARGS__), DROP_MEMBER(item, UIQuillor::UI_##item##_Base) }
