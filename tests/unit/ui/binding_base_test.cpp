// A family of items sharing a hand-written base: each description names
// demo::TapTarget as its "base", the generated UI_<Item> derives from it, and
// every member gets the family's behaviour without a class of its own.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "BindDemo/UI_Bell.h"
#include "BindDemo/UI_Drum.h"
#include "BindDemo/UI_Lamp.h"
#include "binding_demo_tap_target.h"
#include "package_test_support.h"
#include "ui/package_desc.h"
#include "ui/transition.h"
#include "ui_test_support.h"

namespace {

using BaseTest = pkgtest::BindDemoTest;

// The base is checked at compile time, so an item whose description loses it breaks the build
// before any test runs.
static_assert(std::is_base_of_v<demo::TapTarget, BindDemo::UI_Lamp>);
static_assert(std::is_base_of_v<demo::TapTarget, BindDemo::UI_Bell>);
static_assert(std::is_base_of_v<demo::TapTarget, BindDemo::UI_Drum>);

TEST_F(BaseTest, EveryMemberOfTheFamilyBuildsAsItsBaseAndReactsThroughIt) {
    std::vector<std::string> errors;
    auto pkg = ui::desc::loadPackage(std::string(TAILWAG_TEST_DATA_DIR) + "/packages/BindDemo", errors);
    ASSERT_TRUE(pkg);
    int members = 0;
    for (const ui::desc::ItemDesc& item : pkg->items) {
        // Items with no base or a different one are skipped, so the family is found from the
        // descriptions and needs no list of names.
        if (!item.base || item.base->className != "demo::TapTarget") continue;
        SCOPED_TRACE(item.name);
        ++members;
        auto target = std::dynamic_pointer_cast<demo::TapTarget>(ui::create("BindDemo", item.name));
        ASSERT_NE(target, nullptr) << allErrors();
        EXPECT_EQ(target->resourceUrl(), pkg->url(item));
        ui::root().addChild(target);
        // The click handler is added only by this call; a tap before it would leave taps at 0.
        target->stateBangding();
        uitest::tap({5, 5});
        EXPECT_EQ(target->taps, 1);
        ASSERT_NE(target->getTransition("selected"), nullptr);
        EXPECT_TRUE(target->getTransition("selected")->playing());
        target->dispose();
    }
    // If no description matched the filter, the loop would check nothing and still pass; this
    // count makes that a failure.
    EXPECT_EQ(members, 3);
}

TEST_F(BaseTest, TheGeneratedFieldsAreFilledOnTopOfTheBase) {
    auto lamp = BindDemo::UI_Lamp::CreateInstance();
    ASSERT_NE(lamp, nullptr) << allErrors();
    EXPECT_EQ(lamp->m_glow, lamp->getChild("glow"));
    EXPECT_EQ(lamp->m_selected, lamp->getTransition("selected"));
    // Building the lamp neither taps it nor calls stateBangding, so the base's counter keeps its
    // initial 0.
    EXPECT_EQ(lamp->taps, 0);
}

}  // namespace
