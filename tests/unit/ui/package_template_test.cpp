// Level views from one template and a level table (tests/data/packages/LevelDemo):
// one item per row, children and gears as the template says, and a view that
// adds children of its own names only those.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "LevelDemo/LevelDemoBinder.h"
#include "LevelDemo/UI_LevelPark.h"
#include "LevelDemo/UI_LevelShop.h"
#include "LevelDemo/UI_LevelZoo.h"
#include "package_test_support.h"
#include "ui/controller.h"
#include "ui/package_desc.h"

namespace {

using namespace ui::desc;

// Checked by the compiler, so a member of the wrong type stops the build of this test. Content has
// a class for its own row, UI has one named UILevel, and the added UI2 stays a plain component.
static_assert(std::is_same_v<decltype(LevelDemo::UI_LevelPark::m_Content), std::shared_ptr<LevelDemo::UI_ContentPark>>);
static_assert(std::is_same_v<decltype(LevelDemo::UI_LevelZoo::m_UI), std::shared_ptr<LevelDemo::UI_UILevel>>);
static_assert(std::is_same_v<decltype(LevelDemo::UI_LevelShop::m_UI2), std::shared_ptr<ui::Component>>);

// Keeps the order of the children, so the comparisons below check order as well as names.
std::vector<std::string> childNames(const ItemDesc& item) {
    std::vector<std::string> out;
    for (auto& c : item.children) out.push_back(c.name);
    return out;
}

// Reads the descriptions straight from the folder, without adding the package or creating objects,
// so it needs no fixture.
TEST(PackageTemplate, EveryRowOfTheTableGivesAView) {
    std::vector<std::string> errors;
    auto pkg = loadPackage(std::string(TAILWAG_TEST_DATA_DIR) + "/packages/LevelDemo", errors);
    ASSERT_TRUE(pkg) << (errors.empty() ? "" : errors[0]);
    for (std::string x : {"Park", "Shop", "Zoo"}) {
        SCOPED_TRACE(x);
        const ItemDesc* view = pkg->findItem("Level" + x);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->templateName, "LevelView");
        if (x != "Zoo") {
            // The id is "lv" plus the row name with its first letter in lower case: for "Shop",
            // 'S' - 'A' + 'a' is 's', which gives "lvshop". Zoo is left out because its row sets
            // an id, checked after the loop.
            EXPECT_EQ(view->id, "lv" + std::string(1, static_cast<char>(x[0] - 'A' + 'a')) + x.substr(1));
        }
        // Fatal on a wrong size, since the next lines index the first controller.
        ASSERT_EQ(view->controllers.size(), 1u);
        EXPECT_EQ(view->controllers[0].name, "sceneChange");
        EXPECT_EQ(view->controllers[0].pages.size(), 3u);
        const ChildDesc* content = view->findChild("Content");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->item, "Content" + x);
        ASSERT_TRUE(content->gears.xy);
        // The same offset that the build test below expects once page 2 is selected.
        EXPECT_EQ(content->gears.xy->values.at(2).x, -2560);
    }
    EXPECT_EQ(pkg->findItem("LevelZoo")->id, "zoo7");  // a fixed id
    EXPECT_EQ(childNames(*pkg->findItem("LevelPark")), (std::vector<std::string>{"Content", "UI", "block"}));
    // The child that LevelShop adds comes after the three from the template.
    EXPECT_EQ(childNames(*pkg->findItem("LevelShop")), (std::vector<std::string>{"Content", "UI", "block", "UI2"}));
}

class PackageTemplateBuild : public pkgtest::PackageTest {
protected:
    // The base set-up has to run first, because it points the assets root back at the game's
    // assets. If the package cannot be added, the fatal check returns before BindAll and the test
    // body is skipped.
    void SetUp() override {
        PackageTest::SetUp();
        useTestPackages();
        ASSERT_NE(ui::Packages::add("LevelDemo"), nullptr) << allErrors();
        LevelDemo::LevelDemoBinder::BindAll();
    }
};

// The pages lie 1280 apart: page 0 puts Content at 0 and page 2 at -2560. The -1280 found before
// any page is selected is therefore the middle position.
TEST_F(PackageTemplateBuild, AViewShowsTheMiddleThirdAndPansByPage) {
    auto view = LevelDemo::UI_LevelShop::CreateInstance();
    ASSERT_NE(view, nullptr) << allErrors();
    ASSERT_NE(view->m_Content, nullptr);
    EXPECT_FLOAT_EQ(view->m_Content->x(), -1280);
    EXPECT_EQ(view->m_UI2, view->getChild("UI2"));
    // Without tweens the gear sets the final position inside setSelectedIndex, so x can be read at
    // once with no frame run.
    ui::Gears::setTweensEnabled(false);
    view->m_sceneChange->setSelectedIndex(0);
    EXPECT_FLOAT_EQ(view->m_Content->x(), 0);
    view->m_sceneChange->setSelectedIndex(2);
    EXPECT_FLOAT_EQ(view->m_Content->x(), -2560);
    // The switch is shared by all views, so it must be turned on again for later tests. The checks
    // in between are not fatal, and a failed one still gets here.
    ui::Gears::setTweensEnabled(true);
}

}  // namespace
