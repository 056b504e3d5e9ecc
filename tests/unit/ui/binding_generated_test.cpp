// Generated binding classes: CreateInstance gives an object of the binding
// class with every field set and typed, nested bound items included; the
// binders register every class and running them again changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <type_traits>

#include "RulesFit/RulesFitBinder.h"
#include "RulesFit/UI_Button.h"
#include "RulesFit/UI_UIAgeFit.h"
#include "RulesFit/UI_txtContent.h"
#include "RulesFit/UI_xianzhi.h"
#include "UIQuillor/UIQuillorBinder.h"
#include "UIQuillor/UI_Button.h"
#include "UIQuillor/UI_RedPointTip.h"
#include "UIQuillor/UI_UIBack.h"
#include "UIQuillor/UI_UIBackBlue.h"
#include "UIQuillor/UI_btndmm.h"
#include "UIQuillor/UI_imgIsNew.h"
#include "UIQuillor/UI_xianzhi.h"
#include "package_test_support.h"
#include "ui/ui.h"

namespace {

using pkgtest::PackageTest;

// Loads both packages and runs both binders before each test, so a test may replace or clear
// registry entries without preparing them for the next one. A failed ASSERT in SetUp keeps the
// test body from running.
class BindingTest : public PackageTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, before a package is added.
        PackageTest::SetUp();
        ASSERT_NE(ui::Packages::add("UIQuillor"), nullptr) << allErrors();
        UIQuillor::UIQuillorBinder::BindAll();
        ASSERT_NE(ui::Packages::add("RulesFit"), nullptr) << allErrors();
        RulesFit::RulesFitBinder::BindAll();
    }
};

// Asks for the exact declared type: a field holding a base or derived class of Expected does not
// pass.
template <class Field, class Expected>
constexpr bool holds = std::is_same_v<Field, std::shared_ptr<Expected>>;

// These are checked while compiling, so a generated field of the wrong type stops the build
// instead of failing a test. decltype reads the member's declared type without needing an object.
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_n27), ui::Graph>);
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_xianzhi), RulesFit::UI_xianzhi>);
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_n19), ui::Loader>);
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_lblTitle), ui::TextField>);
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_lblContent), RulesFit::UI_txtContent>);
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_n52), RulesFit::UI_Button>);
static_assert(holds<decltype(RulesFit::UI_UIAgeFit::m_n42), ui::Group>);
static_assert(holds<decltype(RulesFit::UI_Button::m_button), ui::Controller>);
// Button items must derive from the toolkit's button, while the UI_xianzhi item must not, although
// it is a bound class as well.
static_assert(std::is_base_of_v<ui::Button, RulesFit::UI_Button>);
static_assert(std::is_base_of_v<ui::Button, UIQuillor::UI_Button>);
static_assert(std::is_base_of_v<ui::Button, UIQuillor::UI_btndmm>);
static_assert(!std::is_base_of_v<ui::Button, UIQuillor::UI_xianzhi>);
static_assert(std::is_base_of_v<ui::Component, UIQuillor::UI_UIBack>);

TEST_F(BindingTest, CreateInstanceSetsEveryFieldIncludingNestedBindings) {
    auto notice = RulesFit::UI_UIAgeFit::CreateInstance();
    ASSERT_NE(notice, nullptr) << allErrors();
    // Listed in child order, since the loop below compares entry i with child i. Each typed field
    // converts to the common ui::Object pointer.
    const std::shared_ptr<ui::Object> fields[] = {notice->m_n27,        notice->m_xianzhi, notice->m_n19, notice->m_lblTitle,
                                                  notice->m_lblContent, notice->m_n52,     notice->m_n42};
    // Equal counts mean that no child lacks a field, and they keep fields[i] within the array.
    ASSERT_EQ(notice->numChildren(), static_cast<int>(std::size(fields)));
    for (int i = 0; i < notice->numChildren(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(fields[i], nullptr);
        // Compares pointers, so the field must be the child itself and not merely an equal object.
        EXPECT_EQ(fields[i], notice->childAt(i));
    }
    // The children made from items are their binding classes, with their own fields.
    EXPECT_EQ(notice->m_n52->m_button, notice->m_n52->getController("button"));
    // Nested bindings are filled by the same creation: the icon is child 0 of the button and m_n2
    // is child 1.
    EXPECT_EQ(notice->m_n52->m_icon, notice->m_n52->childAt(0));
    EXPECT_EQ(notice->m_n52->m_n2, notice->m_n52->childAt(1));
    EXPECT_NE(notice->m_xianzhi->m_xianzhi, nullptr);
    EXPECT_NE(notice->m_xianzhi->m_n40, nullptr);
    ASSERT_NE(notice->m_lblContent->m_lblContent, nullptr);
    EXPECT_FALSE(notice->m_lblContent->m_lblContent->text().empty());
    EXPECT_EQ(notice->resourceUrl(), RulesFit::UI_UIAgeFit::URL);
    EXPECT_EQ(notice->m_n52->resourceUrl(), RulesFit::UI_Button::URL);
    // CreateInstance only builds the object; placing it on the root is left to the caller.
    EXPECT_FALSE(notice->onRoot());
    EXPECT_TRUE(errors().empty()) << allErrors();
}

// Puts the generated classes, which differ in type, into one form that a loop can handle: how to
// create one, and the URL, class and package the result must have.
struct Binding {
    const char* url;
    std::function<std::shared_ptr<ui::Component>()> create;
    std::type_index type;
    const char* package;
};

// Takes everything but the package name from T. CreateInstance returns a pointer to T, which is
// cast up to ui::Component so that all entries share one function type.
template <class T>
Binding binding(const char* package) {
    return {T::URL, [] { return std::static_pointer_cast<ui::Component>(T::CreateInstance()); }, typeid(T), package};
}

// Kept by hand, with 4 classes from RulesFit and 7 from UIQuillor; a newly generated class is
// covered by the loops below only once it is added here and its header included.
std::vector<Binding> allBindings() {
    return {
        binding<RulesFit::UI_UIAgeFit>("RulesFit"),    binding<RulesFit::UI_xianzhi>("RulesFit"),
        binding<RulesFit::UI_txtContent>("RulesFit"),  binding<RulesFit::UI_Button>("RulesFit"),
        binding<UIQuillor::UI_Button>("UIQuillor"),    binding<UIQuillor::UI_btndmm>("UIQuillor"),
        binding<UIQuillor::UI_imgIsNew>("UIQuillor"),  binding<UIQuillor::UI_xianzhi>("UIQuillor"),
        binding<UIQuillor::UI_RedPointTip>("UIQuillor"), binding<UIQuillor::UI_UIBack>("UIQuillor"),
        binding<UIQuillor::UI_UIBackBlue>("UIQuillor"),
    };
}

TEST_F(BindingTest, EveryBindingIsRegisteredAndCreatesItsClass) {
    // Spelled out as literals, so that a generated URL constant that changes is noticed even when
    // the registry changes along with it.
    const std::pair<const char*, const char*> urls[] = {
        {RulesFit::UI_UIAgeFit::URL, "ui://0yo3m28ogpy20"},   {RulesFit::UI_xianzhi::URL, "ui://0yo3m28ogpy21"},
        {RulesFit::UI_txtContent::URL, "ui://0yo3m28ogpy23"}, {RulesFit::UI_Button::URL, "ui://0yo3m28ogpy24"},
        {UIQuillor::UI_Button::URL, "ui://nttwkbgrc0be9h"},   {UIQuillor::UI_btndmm::URL, "ui://nttwkbgrmdozd1pd"},
        {UIQuillor::UI_imgIsNew::URL, "ui://nttwkbgrfj72d148"}, {UIQuillor::UI_xianzhi::URL, "ui://nttwkbgrg1zis0"},
        {UIQuillor::UI_RedPointTip::URL, "ui://nttwkbgrrnf1t2"}, {UIQuillor::UI_UIBack::URL, "ui://nttwkbgrlebotj"},
        {UIQuillor::UI_UIBackBlue::URL, "ui://nttwkbgrbigvtp"},
    };
    for (auto& [constant, text] : urls) EXPECT_STREQ(constant, text);
    for (const Binding& b : allBindings()) {
        SCOPED_TRACE(b.url);
        // Checked before creating, so that a missing registration shows up separately from a
        // failed build.
        EXPECT_TRUE(ui::ItemRegistry::has(b.url));
        auto o = b.create();
        ASSERT_NE(o, nullptr) << allErrors();
        const ui::Object& made = *o;  // typeid of a named reference: no side effect in the operand
        // The pointer is only a ui::Component, but typeid of a reference to a polymorphic object
        // gives the class it was really built as.
        EXPECT_EQ(std::type_index(typeid(made)), b.type);
        EXPECT_EQ(o->resourceUrl(), b.url);
        EXPECT_EQ(o->packageName(), b.package);
        // Created by URL or by name, it is the same class.
        auto byUrl = ui::createFromUrl(b.url);
        // This path goes through the registry by URL alone, without the class's own
        // CreateInstance, and must end at the same class.
        ASSERT_NE(byUrl, nullptr);
        const ui::Object& madeByUrl = *byUrl;
        EXPECT_EQ(std::type_index(typeid(madeByUrl)), b.type);
    }
    EXPECT_TRUE(errors().empty()) << allErrors();
}

TEST_F(BindingTest, RunningTheBindersAgainChangesNothing) {
    // One entry per component, button and slider item of both packages.
    std::size_t bindable = 0;
    // Counted from the loaded packages, independently of the binders, so an item without an entry
    // or an entry without an item breaks the equality below.
    for (ui::Package* p : ui::Packages::all())
        for (auto* item : p->items()) bindable += ui::desc::isBindable(item->kind) ? 1 : 0;
    const std::size_t entries = ui::ItemRegistry::size();
    EXPECT_EQ(entries, bindable);
    // Builds one object of each binding and records its real class, since an unchanged number of
    // entries would not show that an entry now builds something else.
    auto classes = [] {
        std::vector<std::type_index> out;
        for (const Binding& b : allBindings()) {
            auto o = b.create();
            const ui::Object* made = o.get();
            // A null result is recorded as void: it then appears as a difference in the
            // comparison, whereas typeid of a dereferenced null pointer would throw.
            out.emplace_back(made ? typeid(*made) : typeid(void));
        }
        return out;
    };
    auto before = classes();
    UIQuillor::UIQuillorBinder::BindAll();
    RulesFit::RulesFitBinder::BindAll();
    // Entries go by URL, so binding again replaces them and the number stays the same.
    EXPECT_EQ(ui::ItemRegistry::size(), entries);
    EXPECT_EQ(classes(), before);
    // As after a language change: the package removed and added again, then bound again.
    ui::Packages::remove("UIQuillor");
    // The package has to be loaded again before classes() can build its items.
    ASSERT_NE(ui::Packages::add("UIQuillor"), nullptr);
    UIQuillor::UIQuillorBinder::BindAll();
    EXPECT_EQ(ui::ItemRegistry::size(), entries);
    EXPECT_EQ(classes(), before);
}

TEST_F(BindingTest, AChildOfAnotherClassThanItsFieldIsALoadError) {
    // The package's button item now builds as a plain toolkit button.
    ui::ItemRegistry::set(RulesFit::UI_Button::URL, [] { return std::make_shared<ui::Button>(); });
    // One child of the wrong class makes the whole creation fail with null; no notice with an
    // empty m_n52 is handed out. The message counts children from 0, so n52 is child 5, as in the
    // fields array above.
    EXPECT_EQ(RulesFit::UI_UIAgeFit::CreateInstance(), nullptr);
    EXPECT_TRUE(logged("ui: item 'UIAgeFit' (ui://0yo3m28ogpy20): child 5 'n52' is a button of item 'Button' "
                       "(ui://0yo3m28ogpy24), the binding expects RulesFit::UI_Button"))
        << allErrors();
}

TEST_F(BindingTest, WithoutTheBinderCreateInstanceReportsInsteadOfCasting) {
    // Only the registrations go; the packages stay loaded, so the item can still be built, but as
    // a plain component.
    ui::ItemRegistry::clear();
    // The mismatch gives null and a logged hint about the binder instead of a pointer of the wrong
    // type.
    EXPECT_EQ(RulesFit::UI_UIAgeFit::CreateInstance(), nullptr);
    EXPECT_TRUE(logged("ui: item 'UIAgeFit' (ui://0yo3m28ogpy20) was built as a component, not as RulesFit::UI_UIAgeFit")) << allErrors();
    EXPECT_TRUE(logged("was the binder run?"));
    // Built without bindings, the children are plain toolkit objects.
    auto plain = std::dynamic_pointer_cast<ui::Component>(ui::create("RulesFit", "UIAgeFit"));
    ASSERT_NE(plain, nullptr);
    // Creating by name still works without bindings, but the button inside is then not the
    // generated class, so the checked cast gives null.
    EXPECT_EQ(std::dynamic_pointer_cast<RulesFit::UI_Button>(plain->getChild("n52")), nullptr);
}

TEST_F(BindingTest, ARegisteredClassOfTheWrongKindIsRefused) {
    // A plain component cannot stand in for a button item, so this is refused while the item is
    // built. A plain ui::Button, as in the n52 test above, is of the right kind and is refused
    // only when the field is filled.
    ui::ItemRegistry::set(UIQuillor::UI_Button::URL, [] { return std::make_shared<ui::Component>(); });
    EXPECT_EQ(UIQuillor::UI_Button::CreateInstance(), nullptr);
    EXPECT_TRUE(logged("ui: item 'Button' (ui://nttwkbgrc0be9h): the registered class is a component, the item is a button"))
        << allErrors();
    // Replaces the factory set above. One that returns null must lead to a null result and a
    // message, here for creation by name.
    ui::ItemRegistry::set(UIQuillor::UI_Button::URL, [] { return nullptr; });
    EXPECT_EQ(ui::create("UIQuillor", "Button"), nullptr);
    EXPECT_TRUE(logged("the registered class gave no object"));
}

}  // namespace
