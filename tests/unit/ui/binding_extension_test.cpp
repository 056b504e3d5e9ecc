// A hand-written class extending a generated binding: the description names
// it, the generator writes the base, the binder registers the hand-written
// class, and fields typed with it are filled through a checked cast.
#include <gtest/gtest.h>

#include <type_traits>

#include "BindDemo/BindDemoBinder.h"
#include "BindDemo/UI_Panel.h"
#include "binding_demo_badge.h"
#include "package_test_support.h"
#include "ui/ui.h"

namespace {

using pkgtest::PackageTest;

using ExtensionTest = pkgtest::BindDemoTest;

static_assert(std::is_base_of_v<BindDemo::UI_Badge_Base, BindDemo::UI_Badge>);
static_assert(std::is_same_v<decltype(BindDemo::UI_Panel::m_badge), std::shared_ptr<BindDemo::UI_Badge>>);
static_assert(std::is_same_v<decltype(BindDemo::UI_Badge::CreateInstance()), std::shared_ptr<BindDemo::UI_Badge>>);

TEST_F(ExtensionTest, TheHandWrittenClassIsWhatTheItemBuilds) {
    auto badge = BindDemo::UI_Badge::CreateInstance();
    ASSERT_NE(badge, nullptr) << allErrors();
    EXPECT_EQ(badge->resourceUrl(), "ui://bdemo001g1");
    EXPECT_EQ(badge->constructCalls, 1);
    EXPECT_TRUE(badge->fieldsSetAtConstruct);  // the generated step ran first
    EXPECT_EQ(badge->m_count->text(), "7");
    badge->setCount(3);
    EXPECT_EQ(badge->m_count->text(), "3");
}

TEST_F(ExtensionTest, AFieldTypedWithTheHandWrittenClassIsFilled) {
    auto panel = BindDemo::UI_Panel::CreateInstance();
    ASSERT_NE(panel, nullptr) << allErrors();
    ASSERT_NE(panel->m_badge, nullptr);
    EXPECT_EQ(panel->m_badge, panel->getChild("badge"));
    EXPECT_EQ(panel->m_badge->name(), "badge");
    EXPECT_EQ(panel->m_badge->constructCalls, 1);
    EXPECT_EQ(panel->m_badge->m_count->text(), "7");
}

TEST_F(ExtensionTest, AnObjectThatIsNotTheHandWrittenClassIsALoadError) {
    // The badge item builds as the generated base only.
    ui::ItemRegistry::set(BindDemo::UI_Badge::URL, [] { return std::make_shared<BindDemo::UI_Badge_Base>(); });
    EXPECT_EQ(BindDemo::UI_Panel::CreateInstance(), nullptr);
    EXPECT_TRUE(logged("ui: item 'Panel' (ui://bdemo001p1): child 3 'badge' is a component of item 'Badge' "
                       "(ui://bdemo001g1), the binding expects BindDemo::UI_Badge"))
        << allErrors();
    EXPECT_EQ(BindDemo::UI_Badge::CreateInstance(), nullptr);
    EXPECT_TRUE(logged("ui: item 'Badge' (ui://bdemo001g1) was built as a component, not as BindDemo::UI_Badge"));
}

}  // namespace
