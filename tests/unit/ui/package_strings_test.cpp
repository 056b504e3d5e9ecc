// The string source, the branch and the fonts: global settings that apply to
// objects created after they are set, whatever the order of set-up.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "package_test_support.h"
#include "ui/ui.h"

namespace {

using pkgtest::PackageTest;

// Creates a new dialog on each call, so the result reflects the source and branch in force at that
// moment. When creation fails or gives no component, a marker text comes back and the caller's
// comparison fails with a readable value.
std::string titleOfNewNotice() {
    auto dialog = std::dynamic_pointer_cast<ui::Component>(ui::create("RulesFit", "UIAgeFit"));
    if (!dialog) return "<not created>";
    return dialog->getChildAs<ui::TextField>("lblTitle")->text();
}

// One row of set-up and outcome; name only labels a failing row in the trace.
struct StringCase {
    const char* name;
    const char* xml;  // nullptr: no string source
    const char* branch;
    const char* expected;
};

// The rows fix the order of preference: a matching key in the string source first, then the text
// of the branch, then the package's main text. With the branch "English" the title is "Age
// Rating", until a source that holds the key gives "年齢" instead.
TEST_F(PackageTest, TextsComeFromTheStringSourceElseFromThePackage) {
    // A key counts only on a "string" element: in the "entities and comments" row an "other"
    // element with the same name comes first and must be passed over.
    const StringCase cases[] = {
        {"no source", nullptr, "主干", "适龄提示"},
        {"key present", R"(<resources><string name="gpy20-lblTitle">Age notice</string></resources>)", "主干", "Age notice"},
        {"key missing", R"(<resources><string name="other">x</string></resources>)", "主干", "适龄提示"},
        {"branch variant", nullptr, "English", "Age Rating"},
        {"source beats the branch", R"(<resources><string name="gpy20-lblTitle">年齢</string></resources>)", "English", "年齢"},
        {"entities and comments", R"(<resources><!-- c --><other name="gpy20-lblTitle">no</other><string name="gpy20-lblTitle">A &amp; B</string></resources>)", "主干", "A & B"},
        {"empty text", R"(<resources><string name="gpy20-lblTitle"></string></resources>)", "主干", ""},
    };
    // Set before the package is added: the order of set-up does not matter.
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row without the package and settings of the row before; a row whose xml is
        // null sets no source of its own.
        ui::Packages::reset();
        if (c.xml) {
            ASSERT_TRUE(ui::Packages::setStringSourceText(c.xml));
        }
        ui::Packages::setBranch(c.branch);
        ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
        EXPECT_EQ(titleOfNewNotice(), c.expected);
    }
}

// A source is read when an object is created, not when its text is asked for: the first dialog
// exists before the source is set and the second comes after it.
TEST_F(PackageTest, ANewStringSourceAppliesToObjectsCreatedAfterIt) {
    ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
    auto before = std::dynamic_pointer_cast<ui::Component>(ui::create("RulesFit", "UIAgeFit"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<resources><string name="gpy20-lblTitle">Notice</string>
        <string name="gpy23-lblContent">Body</string></resources>)"));
    // Takes a parsed document, where the other tests hand over the text of one.
    ASSERT_TRUE(ui::Packages::setStringSource(doc));
    EXPECT_EQ(before->getChildAs<ui::TextField>("lblTitle")->text(), "适龄提示");
    auto after = std::dynamic_pointer_cast<ui::Component>(ui::create("RulesFit", "UIAgeFit"));
    EXPECT_EQ(after->getChildAs<ui::TextField>("lblTitle")->text(), "Notice");
    // Nested items take their texts from the source as well.
    auto content = after->getChildAs<ui::Component>("lblContent");
    // Both levels use the name lblContent: the outer one is a component and the inner one its text
    // field. In both keys the part after the hyphen is the name of the text field.
    EXPECT_EQ(content->getChildAs<ui::TextField>("lblContent")->text(), "Body");
    EXPECT_EQ(ui::Packages::lookupString("gpy23-lblContent"), "Body");
    // A missing key gives nullopt, which a caller can tell apart from an entry without text.
    EXPECT_EQ(ui::Packages::lookupString("missing"), std::nullopt);
}

TEST_F(PackageTest, ABadStringSourceIsReportedAndLeavesThePackageTexts) {
    const char* bad[] = {"<strings><string name=\"gpy20-lblTitle\">x</string></strings>", "<resources><string", ""};
    ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
    for (const char* xml : bad) {
        SCOPED_TRACE(xml);
        // A good source goes in first in every round. If a failed call left it in place, the new
        // title would be "old", so this also checks that a refused source clears the one before
        // it.
        ASSERT_TRUE(ui::Packages::setStringSourceText(R"(<resources><string name="gpy20-lblTitle">old</string></resources>)"));
        EXPECT_FALSE(ui::Packages::setStringSourceText(xml));
        EXPECT_EQ(titleOfNewNotice(), "适龄提示");
    }
    // Errors pile up over the whole loop, so both kinds of report can be looked for once at the
    // end.
    EXPECT_TRUE(logged("no \"resources\" root"));
    EXPECT_TRUE(logged("not valid XML"));
}

TEST_F(PackageTest, FontsResolveThroughAliasesAndTheDefault) {
    // Before any package: nothing known yet.
    EXPECT_EQ(ui::Packages::defaultFont(), "");
    ASSERT_NE(ui::Packages::add("UIQuillor"), nullptr);
    // Adding the package sets the default font, although the test never calls setDefaultFont
    // before this.
    EXPECT_EQ(ui::Packages::defaultFont(), "UIQuillor_le2sd121");
    EXPECT_EQ(ui::Packages::fontFamily(""), "Noto Sans CJK SC");

    ui::Packages::registerFont("Arial", "Arial");
    ui::Packages::setDefaultFont("Arial");
    EXPECT_EQ(ui::Packages::defaultFont(), "Arial");
    EXPECT_EQ(ui::Packages::fontFamily(""), "Arial");

    ui::Packages::setDefaultFont("UIQuillor_le2sd121");
    // The package's own registration has outlived the change of default, so going back to its name
    // finds the same family again.
    EXPECT_EQ(ui::Packages::fontFamily(""), "Noto Sans CJK SC");
    EXPECT_EQ(ui::Packages::fontFamily("Arial"), "Arial");  // stays registered

    // The second argument is the new alias, and the first may itself be a registered name: "Title"
    // leads to "UIQuillor_le2sd121" and from there to "Noto Sans CJK SC".
    ui::Packages::registerFont("UIQuillor_le2sd121", "Title");
    EXPECT_EQ(ui::Packages::fontFamily("Title"), "Noto Sans CJK SC");
    // Texts that name no font leave it to the default, whenever it changes.
    auto tip = std::dynamic_pointer_cast<ui::Component>(ui::create("UIQuillor", "RedPointTip"));
    EXPECT_EQ(tip->getChildAs<ui::TextField>("lblNum")->font(), "");
}

}  // namespace
