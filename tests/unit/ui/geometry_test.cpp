// Pivots (as anchor), coordinate conversion and hit testing.
#include "ui_test_support.h"

namespace {

using uitest::make;

// Builds small object trees and checks how position, pivot, scale and rotation carry points
// between local, parent, root and screen space, and how the same tree decides draw order and hits.
// Trees are attached to ui::root() before anything is asked of the root. Converted points go
// through expectNear, because scaling and rotation round in float, while stored positions are
// compared exactly, since a pivot change must not touch them.
class Geometry : public uitest::UiTest {};

void expectNear(ui::Vec2 a, ui::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(Geometry, PivotAsAnchorKeepsTheNumbers) {
    struct Case {
        float px, py;
        bool anchor;
        ui::Vec2 topLeftInParent;
    };
    // With the pivot as anchor the top left is position minus pivot times size: pivot 0.5 gives
    // 200 - 50 = 150 and 100 - 50 = 50, and pivot -0.25 gives 200 + 25 = 225 and 100 + 25 = 125.
    const Case cases[] = {
        {0, 0, false, {200, 100}},
        {0.5f, 0.5f, false, {200, 100}},  // pivot only matters for scale and rotation
        {0.5f, 0.5f, true, {150, 50}},    // (x, y) is the centre
        {-0.25f, -0.25f, true, {225, 125}},
        {0, 0, true, {200, 100}},
    };
    for (const auto& c : cases) {
        auto icon = make<ui::Loader>("icon", 200, 100, 100, 100);
        icon->setPivot(c.px, c.py, c.anchor);
        EXPECT_EQ(icon->position(), (ui::Vec2{200, 100}));
        expectNear(icon->localToParent({0, 0}), c.topLeftInParent);
        expectNear(icon->boundsInParent().center(), c.topLeftInParent + ui::Vec2{50, 50});
    }
}

TEST_F(Geometry, ChangingPivotAsAnchorMovesTheObjectNotItsNumbers) {
    auto agent = make<ui::Loader>("agent", 400, 300, 100, 100);
    agent->setPivot(0.5f, 0.5f, true);
    // The agent has no parent here, so its root coordinates equal its parent coordinates. Local
    // (50, 50) is the pivot and lands on the position itself.
    expectNear(agent->localToRoot({50, 50}), {400, 300});
    // The same numbers now name the top left corner, so the object shifts from a top left of (350,
    // 250) to (400, 300).
    agent->setPivot(0, 0, true);
    EXPECT_EQ(agent->position(), (ui::Vec2{400, 300}));
    expectNear(agent->localToRoot({0, 0}), {400, 300});
}

TEST_F(Geometry, ConversionThroughScaledParentsRoundTrips) {
    auto content = make<ui::Component>("content", -1280, 0, 3840, 720);
    auto backpack = make<ui::Component>("backpack", 100, 200, 400, 100);
    backpack->setScale(2, 2);
    auto slot = make<ui::Image>("slot", 10, 20, 50, 50);
    slot->setPivot(0.5f, 0.5f, true);
    slot->setScale(0.5f, 0.5f);
    slot->setRotation(90);
    content->addChild(backpack);
    backpack->addChild(slot);
    ui::root().addChild(content);
    // The slot's pivot stays put under its own scale and rotation, so its centre sits at (10, 20)
    // in the backpack. The backpack's scale of 2 makes that (20, 40), then the offsets of backpack
    // and content are added.
    expectNear(slot->localToRoot({25, 25}), {-1280 + 100 + 20, 200 + 40});
    // (13, -7) lies outside the slot: the conversion has to invert for points beyond the bounds
    // too.
    for (ui::Vec2 p : {ui::Vec2{0, 0}, ui::Vec2{13, -7}, ui::Vec2{50, 50}}) expectNear(slot->rootToLocal(slot->localToRoot(p)), p);
    // Rotated by 90 degrees about the centre: the local x axis points down.
    const ui::Vec2 a = slot->localToRoot({25, 25}), b = slot->localToRoot({35, 25});
    // Ten local units are scaled by 0.5 and then by 2, so the length is 10 again, turned onto the
    // y axis.
    expectNear(b - a, {0, 10});
}

TEST_F(Geometry, HitTestTable) {
    auto content = make<ui::Component>("content", 0, 0, 1280, 720);
    auto bottom = make<ui::Graph>("bottom", 0, 0, 400, 400);
    auto top = make<ui::Graph>("top", 100, 100, 200, 200);
    auto hidden = make<ui::Graph>("hidden", 0, 0, 1280, 720);
    hidden->setVisible(false);
    auto agentLike = make<ui::Component>("agent", 500, 0, 200, 200);
    agentLike->addChild(make<ui::Graph>("agentFace", 0, 0, 200, 200));
    agentLike->setTouchable(false);
    auto emptyComp = make<ui::Component>("empty", 800, 0, 200, 200);
    auto opaqueComp = make<ui::Component>("opaque", 1000, 0, 200, 200);
    opaqueComp->setOpaque(true);
    // Shares its rectangle with "later", which is added after it. Only the sorting order of 10
    // puts it on top.
    auto sorted = make<ui::Graph>("sorted", 0, 500, 200, 200);
    sorted->setSortingOrder(10);
    auto later = make<ui::Graph>("later", 0, 500, 200, 200);
    auto ellipse = make<ui::Graph>("ellipse", 500, 400, 200, 200);
    ellipse->setShape(ui::GraphShape::Ellipse);
    auto group = make<ui::Group>("group", 0, 0, 1280, 720);
    // Child order decides what lies on top. The hidden graph and the group cover the whole area,
    // so either would take the hit at (50, 50) from "bottom" if it counted.
    for (auto o : std::vector<std::shared_ptr<ui::Object>>{bottom, top, hidden, agentLike, emptyComp, opaqueComp, sorted, later, ellipse, group})
        content->addChild(o);
    ui::root().addChild(content);

    struct Case {
        ui::Vec2 p;
        const char* expected;
    };
    // (510, 410) is inside the ellipse's rectangle but 90 from the centre on both axes with radii
    // of 100: 0.81 + 0.81 is above 1, so it misses.
    const Case cases[] = {
        {{150, 150}, "top"},      {{50, 50}, "bottom"},    {{600, 100}, "none"},  // untouchable subtree
        {{900, 100}, "none"},     {{1100, 100}, "opaque"},  {{100, 600}, "sorted"},
        {{510, 410}, "none"},     {{600, 500}, "ellipse"},  {{2000, 2000}, "none"},
    };
    for (const auto& c : cases) {
        ui::Object* hit = ui::root().hitTest(c.p);
        EXPECT_EQ(hit ? hit->name() : "none", c.expected) << c.p.x << "," << c.p.y;
    }
    auto ctrl = std::make_shared<ui::Controller>("c1", std::vector<std::string>{"0", "1"});
    content->addController(ctrl);
    // The controller is still on page 0 and the gear shows "top" on page 1 only, so the hit falls
    // through to "bottom" until the page changes.
    top->setDisplayGear({ctrl, {1}});
    EXPECT_EQ(ui::root().hitTest({150, 150})->name(), "bottom");
    ctrl->setSelectedIndex(1);
    EXPECT_EQ(ui::root().hitTest({150, 150})->name(), "top");
}

TEST_F(Geometry, ScreenToRootFitsAndCentres) {
    // The smaller of 2560 / 1280 = 2 and 1600 / 720 = 2.22 is used. The height then fills 1440,
    // leaving 160 to split.
    ui::root().setScreenSize(2560, 1600);  // scale 2, 80 px bands top and bottom
    expectNear(ui::root().screenToRoot({0, 80}), {0, 0});
    expectNear(ui::root().screenToRoot({2560, 1520}), {1280, 720});
    expectNear(ui::root().rootToScreen({640, 360}), {1280, 800});
}

TEST_F(Geometry, DrawOrderFollowsIndexThenSortingOrder) {
    auto a = make<ui::Component>("a");
    auto b = make<ui::Image>("b");
    auto c = make<ui::Image>("c");
    a->addChild(make<ui::Image>("a0"));
    b->setSortingOrder(5);
    ui::root().addChild(b);
    ui::root().addChild(a);
    ui::root().addChild(c);
    std::string order;
    ui::walkDrawOrder(ui::root(), [&](ui::Object& o, int depth) {
        order += std::to_string(depth) + o.name() + " ";
        return true;
    });
    // The digit before each name is its depth. "b" was added first but has sorting order 5, so it
    // comes after "a" and "c", which keep their child order.
    EXPECT_EQ(order, "0root 1a 2a0 1c 1b ");
}

}  // namespace
