// Loading packages by name, creating objects from their items, and what the
// built objects carry (order, geometry, pages, gears, transitions, lists).
#include <gtest/gtest.h>

#include "package_test_support.h"
#include "ui/ui.h"

namespace {

using pkgtest::PackageTest;

// These tests add packages by name through ui::Packages, build objects from their items with
// ui::create or ui::createFromUrl, and compare the results with literal expected values. The
// registry behind ui::Packages is static, so a package has to be added before anything can be
// created from it. Failures come back as null plus a log line, which the tests look up with the
// fixture's logged and allErrors. DemoPackageTest, further down, builds one BindDemo panel before
// each of its tests, which then change its pages, lists and branch and read the effect from the
// children.
struct ItemId {
    const char* package;
    const char* item;
    const char* id;
};

TEST_F(PackageTest, GamePackagesLoadWithTheirItemIds) {
    const ItemId items[] = {
        {"RulesFit", "UIAgeFit", "gpy20"},   {"RulesFit", "xianzhi", "gpy21"},      {"RulesFit", "txtContent", "gpy23"},
        {"RulesFit", "Button", "gpy24"},     {"UIQuillor", "Button", "c0be9h"},     {"UIQuillor", "btndmm", "mdozd1pd"},
        {"UIQuillor", "imgIsNew", "fj72d148"}, {"UIQuillor", "xianzhi", "g1zis0"},  {"UIQuillor", "RedPointTip", "rnf1t2"},
        {"UIQuillor", "UIBack", "lebotj"},   {"UIQuillor", "UIBackBlue", "bigvtp"},
    };
    ui::Package* quillor = ui::Packages::add("UIQuillor");
    ui::Package* rules = ui::Packages::add("RulesFit");
    ASSERT_NE(quillor, nullptr) << allErrors();
    ASSERT_NE(rules, nullptr) << allErrors();
    EXPECT_EQ(quillor->id(), "nttwkbgr");
    EXPECT_EQ(rules->id(), "0yo3m28o");
    // The find below is dereferenced unchecked because both packages were asserted above; a row
    // for a third package needs its own add and assert.
    for (const ItemId& e : items) {
        SCOPED_TRACE(std::string(e.package) + "/" + e.item);
        ui::Package* p = ui::Packages::find(e.package);
        const auto* byName = p->findItem(e.item);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName->id, e.id);
        // Comparing pointers shows that both lookups end at the same item, not merely at two equal
        // ones.
        EXPECT_EQ(p->findItemById(e.id), byName);
        auto o = ui::create(e.package, e.item);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->resourceUrl(), "ui://" + p->id() + e.id);
        EXPECT_EQ(o->packageName(), e.package);
        EXPECT_EQ(o->packageItemName(), e.item);
        EXPECT_EQ(o->name(), e.item);
        EXPECT_FALSE(o->label().empty());
    }
    EXPECT_EQ(ui::Packages::findById("0yo3m28o"), rules);
    // Checked last so that it covers the lookups and the builds as well as the two adds.
    EXPECT_TRUE(errors().empty()) << allErrors();
}

TEST_F(PackageTest, AddingAnAddedPackageKeepsTheOnePresent) {
    ui::Package* first = ui::Packages::add("RulesFit");
    ASSERT_NE(first, nullptr);
    // This object is built before the second add, so that a reload which disposed of existing
    // objects would show.
    auto live = ui::create("RulesFit", "UIAgeFit");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(ui::Packages::add("RulesFit"), first);
    // A count of one also relies on the registry being empty when the test starts.
    EXPECT_EQ(ui::Packages::all().size(), 1u);
    EXPECT_FALSE(live->isDisposed());
    EXPECT_EQ(ui::Packages::find("RulesFit")->findItem("UIAgeFit"), first->findItem("UIAgeFit"));
}

TEST_F(PackageTest, RemoveThenAddKeepsIdsAndUrlsAndLeavesLiveObjectsAlone) {
    ui::Package* p = ui::Packages::add("UIQuillor");
    ASSERT_NE(p, nullptr);
    std::vector<std::pair<std::string, std::string>> before;
    // Names and urls are copied out as strings, so the later comparison does not depend on item
    // pointers from the removed package.
    for (auto* item : p->items()) before.emplace_back(item->name, p->url(*item));
    auto live = std::dynamic_pointer_cast<ui::Component>(ui::create("UIQuillor", "RedPointTip"));
    ASSERT_NE(live, nullptr);

    ui::Packages::remove("UIQuillor");
    EXPECT_EQ(ui::Packages::find("UIQuillor"), nullptr);
    EXPECT_EQ(ui::create("UIQuillor", "RedPointTip"), nullptr);
    EXPECT_TRUE(logged("package 'UIQuillor' is not added"));
    // Built earlier, still whole and readable.
    EXPECT_FALSE(live->isDisposed());
    EXPECT_EQ(live->numChildren(), 2);
    EXPECT_EQ(live->packageName(), "UIQuillor");

    p = ui::Packages::add("UIQuillor");
    ASSERT_NE(p, nullptr);
    std::vector<std::pair<std::string, std::string>> after;
    for (auto* item : p->items()) after.emplace_back(item->name, p->url(*item));
    // Vectors of pairs compare element by element, so the order of the items must survive the
    // round trip along with their ids.
    EXPECT_EQ(before, after);
    // The url was stored by an object of the first load and is resolved against the second, which
    // works only while package and item ids stay the same.
    auto again = ui::createFromUrl(live->resourceUrl());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->packageItemName(), "RedPointTip");
}

struct BadRequest {
    const char* package;
    const char* item;  // nullptr: by url
    const char* url;
    const char* message;
};

TEST_F(PackageTest, UnknownPackagesItemsAndUrlsAreReported) {
    // With RulesFit present, the 'NoSuchItem' row can fail only on the item, not on a missing
    // package.
    ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
    // The url rows fail at different points: the first has the id of the added package but no such
    // item, the second a real item id (gpy20) behind an unknown package id, and the third is no
    // url at all.
    const BadRequest cases[] = {
        {"NoSuchPackage", "X", nullptr, "package 'NoSuchPackage' is not added"},
        {"RulesFit", "NoSuchItem", nullptr, "package 'RulesFit' has no such item"},
        {nullptr, nullptr, "ui://0yo3m28ozzzz", "cannot create 'ui://0yo3m28ozzzz'"},
        {nullptr, nullptr, "ui://unknown1gpy20", "no added package has that item"},
        {nullptr, nullptr, "not a url", "cannot create 'not a url'"},
    };
    for (const BadRequest& c : cases) {
        SCOPED_TRACE(c.message);
        auto o = c.item ? ui::create(c.package, c.item) : ui::createFromUrl(c.url);
        EXPECT_EQ(o, nullptr);
        EXPECT_TRUE(logged(c.message)) << allErrors();
    }
    EXPECT_EQ(ui::Packages::add("NoSuchPackage"), nullptr);
    EXPECT_TRUE(logged("package 'NoSuchPackage' not added"));
    // A path is refused as a name with its own message, even though the last part names a package
    // that is already added.
    EXPECT_EQ(ui::Packages::add("../RulesFit"), nullptr);
    EXPECT_TRUE(logged("is not a package name"));
}

TEST_F(PackageTest, ChildrenComeInPackageOrderWithTheirKindsAndGeometry) {
    ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
    auto dialog = std::dynamic_pointer_cast<ui::Component>(ui::create("RulesFit", "UIAgeFit"));
    ASSERT_NE(dialog, nullptr);
    struct Expect {
        const char* name;
        ui::Kind kind;
        float x, y, w, h;
        const char* url;
    };
    // The rows are in child order, which the index loop below relies on. The url is empty for
    // children that are not made from a package item. The group n42 takes a place in the list like
    // the others and has the dialog as its parent.
    const Expect children[] = {
        {"n27", ui::Kind::Graph, 0, 0, 1280, 720, ""},
        {"xianzhi", ui::Kind::Component, 290, 100, 700, 520, "ui://0yo3m28ogpy21"},
        {"n19", ui::Kind::Loader, 590, 60, 100, 100, ""},
        {"lblTitle", ui::Kind::Text, 340, 170, 600, 56, ""},
        {"lblContent", ui::Kind::Component, 340, 240, 600, 250, "ui://0yo3m28ogpy23"},
        {"n52", ui::Kind::Button, 540, 510, 200, 72, "ui://0yo3m28ogpy24"},
        {"n42", ui::Kind::Group, 290, 100, 700, 520, ""},
    };
    // This has to be fatal: the loop runs to numChildren and indexes the array with it, so an
    // extra child would read past the end.
    ASSERT_EQ(dialog->numChildren(), static_cast<int>(std::size(children)));
    for (int i = 0; i < dialog->numChildren(); ++i) {
        const Expect& e = children[i];
        SCOPED_TRACE(e.name);
        auto c = dialog->childAt(i);
        EXPECT_EQ(c->name(), e.name);
        EXPECT_EQ(c->kind(), e.kind);
        // The outer parentheses are needed because the preprocessor does not treat braces as
        // grouping; without them the comma in the initializer would split the macro argument.
        EXPECT_EQ(c->position(), (ui::Vec2{e.x, e.y}));
        EXPECT_EQ(c->size(), (ui::Vec2{e.w, e.h}));
        EXPECT_EQ(c->resourceUrl(), e.url);
        EXPECT_EQ(c->parent(), dialog.get());
    }
    EXPECT_EQ(dialog->size(), (ui::Vec2{1280, 720}));
    auto title = dialog->getChildAs<ui::TextField>("lblTitle");
    EXPECT_EQ(title->text(), "适龄提示");
    EXPECT_EQ(title->fontSize(), 40);
    EXPECT_EQ(title->align(), ui::HAlign::Center);
    EXPECT_EQ(dialog->getChildAs<ui::Graph>("n27")->color(), (ui::Color{0, 0, 0, 0x99}));
    // A button child made from an item is the item's own tree, named as the child.
    auto button = dialog->getChildAs<ui::Button>("n52");
    ASSERT_NE(button->getController("button"), nullptr);
    EXPECT_EQ(button->getController("button")->pageCount(), 4);
    EXPECT_EQ(button->packageItemName(), "Button");
    EXPECT_NE(button->getChild("icon"), nullptr);
}

// Builds the BindDemo panel anew for each test. The order in SetUp matters: the base fixture
// first, then the switch to the test packages, then the add that needs that switch. A fatal
// failure in SetUp keeps the test body from running, so the tests use panel without checking it.
class DemoPackageTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        useTestPackages();
        ASSERT_NE(ui::Packages::add("BindDemo"), nullptr) << allErrors();
        panel = std::dynamic_pointer_cast<ui::Component>(ui::create("BindDemo", "Panel"));
        ASSERT_NE(panel, nullptr) << allErrors();
    }
    void TearDown() override {
        // The tween switch is static and one test turns it off. Restoring it here, not at the end
        // of that test, also covers a test that stops early at a failed assertion.
        ui::Gears::setTweensEnabled(true);
        PackageTest::TearDown();
    }
    std::shared_ptr<ui::Component> panel;
};

TEST_F(DemoPackageTest, InitialPagesRunNoActionsAndAutoPlayStarts) {
    auto c1 = panel->getController("c1");
    ASSERT_NE(c1, nullptr);
    // Page 0 is selected by the build itself. That selection must not count as a page change, so
    // t1 stays still, while spin plays without any call from the test.
    EXPECT_EQ(c1->selectedIndex(), 0);
    EXPECT_FALSE(panel->getTransition("t1")->playing());
    EXPECT_TRUE(panel->getTransition("spin")->playing());
    EXPECT_FALSE(panel->getChild("note")->displayed());
    EXPECT_EQ(panel->getChild("mover")->position(), (ui::Vec2{0, 0}));
    EXPECT_EQ(panel->getTransition("t1")->labels().size(), 1u);
    EXPECT_EQ(panel->getTransition("t1")->labels()[0].name, "done");
}

TEST_F(DemoPackageTest, PageActionsAndGearsFollowThePackage) {
    // The positions are read right after each page change and no frame is advanced, so the gears
    // must set their values at once instead of moving towards them.
    ui::Gears::setTweensEnabled(false);
    auto c1 = panel->getController("c1");
    // Pages 0, 1 and 2 put mover at x = 0, 100 and 200. Page 1 also shows note but leaves t1
    // alone; t1 starts only on arriving at page 2.
    c1->setSelectedIndex(1);
    EXPECT_TRUE(panel->getChild("note")->displayed());
    EXPECT_EQ(panel->getChild("mover")->position(), (ui::Vec2{100, 0}));
    EXPECT_FALSE(panel->getTransition("t1")->playing());
    c1->setSelectedIndex(2);
    EXPECT_TRUE(panel->getTransition("t1")->playing());
    EXPECT_EQ(panel->getChild("mover")->position(), (ui::Vec2{200, 0}));
    c1->setSelectedIndex(0);  // the stop action: leaving page 2 for page 0
    EXPECT_FALSE(panel->getTransition("t1")->playing());
    EXPECT_FALSE(panel->getChild("note")->displayed());
}

TEST_F(DemoPackageTest, ListsAndLoadersBuildTheirItems) {
    auto rows = panel->getChildAs<ui::List>("rows");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->numChildren(), 2);
    EXPECT_EQ(rows->childAt(0)->name(), "first");
    // The first row has a name of its own; the second goes by the name of its item.
    EXPECT_EQ(rows->childAt(1)->name(), "Row");
    EXPECT_EQ(rows->childAt(1)->resourceUrl(), "ui://bdemo001r1");
    EXPECT_EQ(rows->defaultItemUrl, "ui://bdemo001r1");
    // Growing from two rows to three makes the list build one by itself, and the new row comes
    // from the Row item that defaultItemUrl points to.
    rows->setNumItems(3);
    ASSERT_EQ(rows->numChildren(), 3);
    EXPECT_EQ(rows->childAt(2)->packageItemName(), "Row");

    auto icon = panel->getChildAs<ui::Loader>("icon");
    // What the loader shows is a separate object with its own kind, label and url, reached through
    // content.
    ASSERT_NE(icon->content(), nullptr);
    EXPECT_EQ(icon->content()->kind(), ui::Kind::Image);
    EXPECT_EQ(icon->content()->label(), "a star");
    EXPECT_EQ(icon->content()->resourceUrl(), "ui://bdemo001s1");

    auto plain = panel->getChildAs<ui::Button>("plain");
    ASSERT_NE(plain, nullptr);
    // A button described in place, not made from an item, has no url but still has its label.
    EXPECT_TRUE(plain->resourceUrl().empty());
    EXPECT_EQ(plain->label(), "plain button");
}

TEST_F(DemoPackageTest, TheBranchPicksTextsAndLabels) {
    struct Case {
        const char* branch;
        const char* title;
        const char* buttonLabel;
    };
    // SetUp pointed the assets root at the test packages, and RulesFit is a game package. BindDemo
    // stays added across the switch, so both can be created from below.
    ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
    ASSERT_NE(ui::Packages::add("RulesFit"), nullptr);
    // A branch without a text of its own falls back to the default: Korean has a button label in
    // RulesFit but no title in BindDemo, hence "Demo" with "확인". The empty branch gives the same
    // texts as "主干".
    const Case cases[] = {{"English", "Demo (en)", "OK"}, {"主干", "Demo", "确定"}, {"Korean", "Demo", "확인"}, {"", "Demo", "确定"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        // The branch is set before the objects are created, and both are built again for every
        // case; nothing here expects an existing object to change its texts.
        ui::Packages::setBranch(c.branch);
        auto p = std::dynamic_pointer_cast<ui::Component>(ui::create("BindDemo", "Panel"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getChildAs<ui::TextField>("title")->text(), c.title);
        auto button = std::dynamic_pointer_cast<ui::Component>(ui::create("RulesFit", "Button"));
        EXPECT_EQ(button->getChild("n2")->label(), c.buttonLabel);
    }
}

}  // namespace
