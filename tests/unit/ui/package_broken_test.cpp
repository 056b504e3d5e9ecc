// Broken package descriptions (tests/data/packages/Broken*): each is refused
// with a report that names the file, the item and the field.
#include <gtest/gtest.h>

#include <vector>

#include "package_test_support.h"

namespace {

using pkgtest::PackageTest;

// Asks for packages that contain mistakes and checks that none gets in: add and find return null,
// the reports contain the expected pieces and creating from the package fails. Each row of the
// table pairs a package folder with substrings to look for in the collected errors. The later
// tests cover reading ahead, where reports wait until add is called, and packages that were added
// before a refusal. The folder in force decides which packages exist, so the order of
// useTestPackages, preload and add matters.
struct BrokenCase {
    const char* package;
    std::vector<const char*> parts;  // each must appear in one reported line
};

TEST_F(PackageTest, BrokenDescriptionsAreReportedByFileItemAndField) {
    // Parts are matched as substrings, so a row may leave out the file path or the end of the
    // message. Paths give a child's index and name, as in children[0]:n1, followed by the field.
    // Page numbers start at 0: with 2 pages, page 5 is refused and only 0 and 1 would pass. Rows
    // with several parts need all of them, so BrokenBase and BrokenTemplate also show that
    // checking goes on after the first mistake and reports the others.
    const BrokenCase cases[] = {
        {"BrokenJson", {"items/Bad.json: item 'Bad': invalid JSON"}},
        {"BrokenUnknownChildItem", {"items/Box.json: item 'Box': children[0]:n1.item: unknown item 'Nowhere'"}},
        {"BrokenDuplicateIds", {"items/Second.json: item 'Second': id: duplicate id 'same1'", "First.json"}},
        {"BrokenGearPage",
         {"items/Box.json: item 'Box': children[0]:n1.gears.display.pages[1]: page 5 out of range (the controller has 2 pages)"}},
        {"BrokenGearController", {"item 'Box': children[0]:n1.gears.xy.controller: unknown controller 'c9'"}},
        {"BrokenActionPage", {"item 'Box': controllers[0]:c1.actions[0].to[0]: page 3 out of range"}},
        {"BrokenActionTransition", {"item 'Box': controllers[0]:c1.actions[0].play: unknown transition 't9'"}},
        {"BrokenWrongType", {"item 'Box': children[0]:n1.alpha: expected a number, found a text"}},
        {"BrokenSize", {"item 'Box': size: expected [x, y], found a text"}},
        {"BrokenChildKind", {"item 'Box': children[0]:n1.item: a button child cannot instantiate the component item 'Leaf'"}},
        {"BrokenSelfContaining", {"contains itself (", "Inner -> Outer"}},
        {"BrokenNoManifest", {"BrokenNoManifest/package.json: package 'BrokenNoManifest': missing"}},
        {"BrokenUnknownField", {"item 'Box': children[0]:n1.graph.colour: unknown field"}},
        {"BrokenNameMismatch", {"items/Named.json: item 'Other': name: 'Other' differs from the file name 'Named.json'"}},
        {"BrokenDuplicateField", {"item 'Box': transitions[0]: name 't1' already used by children[0]"}},
        {"BrokenLabelTime", {"item 'Box': transitions[0]:t1.labels[0].time: must be within 0..1"}},
        {"BrokenTrackTarget", {"item 'Box': transitions[0]:t1.tracks[0].target: unknown child 'n2'"}},
        {"BrokenSelected", {"item 'Box': controllers[0]:c1.selected: page 2 out of range"}},
        {"BrokenListItem", {"item 'Box': children[0]:list.list.items[0].item: unknown item 'ui://broken01zz'"}},
        {"BrokenKind", {"item 'Box': kind: unknown kind 'panel'"}},
        {"BrokenManifestId", {"package.json: package 'BrokenManifestId': id: 'Not An Id' is not an id"}},
        {"BrokenBranch", {"item 'Box': children[0]:n1.branches.Englsh: unknown branch 'Englsh'"}},
        {"BrokenTextBlock", {"item 'Box': children[0]:n1.text: not allowed on a child of kind image"}},
        {"BrokenImpliedKind", {"item 'Box': children[0]:n1.item: a component child cannot instantiate the image item 'Pic'"}},
        {"BrokenPartName", {"item 'Box': children[0]:n1.part: 'centre' is not one of left, middle, right"}},
        {"BrokenPartNoRoom", {"item 'Box': children[0]:wide.part: no room left in the left third for a 150 x 50 child"}},
        {"BrokenBase",
         {"item 'Box': base.class: 'demo::9Lamp' is not a C++ class name",
          "item 'Pic': base: only component, button and slider items have binding classes"}},
        {"BrokenTemplate",
         {"rows.json: template 'View': [1].Scene: 'Stage_Two' is not 'Level_' and a name",
          "items/ViewNope.json: item 'ViewNope': template: 'ViewNope' is no instance of the template 'View'",
          "templates/View.json: item 'ViewOne': children[0]:n1.alpha: must be within 0..1"}},
        {"BrokenPartOutside", {"item 'Box': children[0]:n1.xy: not inside the right third it names"}},
    };
    // Called once, before the loop: the reset in each round leaves the chosen folder in force.
    useTestPackages();
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.package);
        // Starts each case with no packages, so a null from find cannot be confused by an earlier
        // round.
        ui::Packages::reset();
        EXPECT_EQ(ui::Packages::add(c.package), nullptr);
        EXPECT_EQ(ui::Packages::find(c.package), nullptr);
        for (const char* part : c.parts) EXPECT_TRUE(logged(part)) << "missing: " << part << "\nlogged:\n" << allErrors();
        // On top of the detailed report, a closing line says that the package as a whole was
        // refused.
        EXPECT_TRUE(logged(std::string("package '") + c.package + "' not added"));
        // Creating from a refused package fails cleanly too.
        EXPECT_EQ(ui::create(c.package, "Box"), nullptr);
    }
}

// A package read ahead is added (or refused, with the same report) when asked
// for; one read ahead from another folder is read again from the folder in force.
TEST_F(PackageTest, PackagesReadAheadAreTakenByAdd) {
    // The fixture starts in the game's folder, which has RulesFit. BrokenJson belongs to the test
    // data, yet even that failure stays silent here.
    ui::Packages::preload({"RulesFit", "BrokenJson"});
    EXPECT_TRUE(errors().empty());  // nothing reported before it is asked for
    ui::Package* rules = ui::Packages::add("RulesFit");
    ASSERT_NE(rules, nullptr) << allErrors();
    EXPECT_NE(ui::create("RulesFit", "UIAgeFit"), nullptr);
    useTestPackages();
    // Read ahead again, now from the test folder, so that add has the invalid JSON to report just
    // as a direct load would.
    ui::Packages::preload({"BrokenJson"});
    EXPECT_EQ(ui::Packages::add("BrokenJson"), nullptr);
    EXPECT_TRUE(logged("items/Bad.json: item 'Bad': invalid JSON")) << allErrors();
    ui::Packages::reset();
    ui::Packages::preload({"BindDemo"});
    // Changes the folder between preload and add. Were the result read ahead still used, BindDemo
    // would be added here although this folder does not have it.
    ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
    EXPECT_EQ(ui::Packages::add("BindDemo"), nullptr);  // not a game package
    useTestPackages();
    // Succeeds right after the refusal above, so a failed add leaves nothing behind that blocks a
    // later one.
    EXPECT_NE(ui::Packages::add("BindDemo"), nullptr) << allErrors();
}

TEST_F(PackageTest, ABrokenPackageDoesNotDisturbOneAlreadyAdded) {
    ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
    // Switching folders affects later adds only. RulesFit came from the game's folder and must
    // stay usable, both for lookup and for creating objects.
    useTestPackages();
    EXPECT_EQ(ui::Packages::add("BrokenJson"), nullptr);
    EXPECT_NE(ui::Packages::find("RulesFit"), nullptr);
    EXPECT_NE(ui::create("RulesFit", "UIAgeFit"), nullptr);
}

}  // namespace
