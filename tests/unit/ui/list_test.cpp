// Lists: immediate layout, hidden items, item taps for package and code items, numItems.
#include "ui_test_support.h"

namespace {

using uitest::make;

// A row list at (100, 50) with a gap of 10. With the 80-wide items from item(), slots start at x
// 0, 90 and 180 in the list, which is 100, 190 and 280 on the root.
class Lists : public uitest::UiTest {
protected:
    std::shared_ptr<ui::List> list = make<ui::List>("BackPack", 100, 50, 400, 100);
    void SetUp() override {
        UiTest::SetUp();
        list->setLayout(ui::ListLayout::Row);
        list->setSpacing(10, 0);
        ui::root().addChild(list);
    }
    // The "bg" graph covers the whole item, so a tap outside any inner button still lands on
    // something and has an initiator.
    std::shared_ptr<ui::Component> item(const std::string& name) {
        auto it = make<ui::Component>(name, 0, 0, 80, 80);
        it->addChild(make<ui::Graph>("bg", 0, 0, 80, 80));
        return it;
    }
};

TEST_F(Lists, AppendingLaysOutAtOnceAndRemovalClosesUp) {
    auto a = item("a"), b = item("b"), c = item("c");
    list->addChild(a);
    list->addChild(b);
    list->addChild(c);
    // Read without a call to ensureLayout(), since appending alone must have placed the items: 2 *
    // (80 + 10) = 180.
    EXPECT_EQ(c->position(), (ui::Vec2{180, 0}));
    EXPECT_EQ(c->localToRoot({0, 0}), (ui::Vec2{280, 50}));
    list->removeChild(a);
    EXPECT_EQ(b->position(), (ui::Vec2{0, 0}));
    EXPECT_EQ(c->position(), (ui::Vec2{90, 0}));
    EXPECT_EQ(list->numChildren(), 2);
    EXPECT_EQ(list->childIndex(*c), 1);
    // An object that is no longer a child gives -1.
    EXPECT_EQ(list->childIndex(*a), -1);
}

TEST_F(Lists, HiddenChildrenTakeNoSlot) {
    auto a = item("a"), b = item("b"), c = item("c");
    for (auto& x : {a, b, c}) list->addChild(x);
    // With b hidden, c moves up from the third slot at 180 to the second at 90.
    b->setVisible(false);
    EXPECT_EQ(c->position(), (ui::Vec2{90, 0}));
    b->setVisible(true);
    list->ensureLayout();
    EXPECT_EQ(c->position(), (ui::Vec2{180, 0}));
}

TEST_F(Lists, WithKeepHiddenSlotsAHiddenChildHoldsItsSlot) {
    list->setKeepHiddenSlots(true);
    auto a = item("a"), b = item("b");
    list->addChild(a);
    a->setVisible(false);  // still on its way
    list->addChild(b);
    EXPECT_EQ(b->position(), (ui::Vec2{90, 0}));
    // The point is the centre of the hidden item, (140, 90) on the root. It lies inside the list
    // too, but the list itself is not reported either.
    EXPECT_EQ(ui::root().hitTest(a->localToRoot({40, 40})), nullptr);  // hidden: no touch
    a->setVisible(true);
    // The slot was held all along, so showing a moves nothing.
    EXPECT_EQ(b->position(), (ui::Vec2{90, 0}));
}

// The scale is the smaller of 100 / width and 100 / height. The 200 x 100 item gets 0.5 and
// becomes 100 x 50, centred from y 25 to 75. The 60 x 60 item is enlarged to fill its slot. Slots
// start every 100 + 10 units.
TEST_F(Lists, FixedSlotsFitEveryItemWholeAndCentred) {
    // 100 x 100 slots: a big, a small and a wide item each fill theirs, keeping their aspect.
    list->setSlotSize(100, 100);
    list->setKeepHiddenSlots(true);
    struct Case {
        float w, h;
        ui::Vec2 topLeft, bottomRight;  // on the list
    } cases[] = {
        {200, 200, {0, 0}, {100, 100}},
        {60, 60, {110, 0}, {210, 100}},
        {200, 100, {220, 25}, {320, 75}},
    };
    std::vector<std::shared_ptr<ui::Component>> items;
    for (const auto& c : cases) {
        items.push_back(make<ui::Component>("i", 0, 0, c.w, c.h));
        list->addChild(items.back());
    }
    items[1]->setPivot(0.5f, 0.5f, true);  // an anchored pivot lands in the same place
    list->ensureLayout();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& it = *items[i];
        // Corners are mapped to the list instead of comparing positions, because scale and an
        // anchored pivot both change what a position means.
        const ui::Vec2 a = it.localToParent({0, 0}), b = it.localToParent({it.width(), it.height()});
        EXPECT_NEAR(a.x, cases[i].topLeft.x, 0.01);
        EXPECT_NEAR(a.y, cases[i].topLeft.y, 0.01);
        EXPECT_NEAR(b.x, cases[i].bottomRight.x, 0.01);
        EXPECT_NEAR(b.y, cases[i].bottomRight.y, 0.01);
    }
    // A hidden item keeps its slot; taking one out closes up by whole slots.
    items[0]->setVisible(false);
    EXPECT_NEAR(items[2]->localToParent({0, 0}).x, 220, 0.01);
    list->removeChild(*items[0]);
    // The wide item goes from the slot at 220 to the one at 110, a whole slot and gap, whatever
    // its own width.
    EXPECT_NEAR(items[2]->localToParent({0, 0}).x, 110, 0.01);
}

TEST_F(Lists, LayoutsTable) {
    struct Case {
        ui::ListLayout layout;
        // In a flow layout 0 lets the list's width decide how many items fit in a row.
        int columns;
        ui::Vec2 fourth;
    };
    // Steps are 80 + 10 = 90 across and 80 + 5 = 85 down. Three items in a row need 260 units and
    // four need 350, more than the 340 there are, so the fourth item starts the second row at (0,
    // 85).
    const Case cases[] = {
        {ui::ListLayout::Column, 0, {0, 3 * 85}},
        {ui::ListLayout::Row, 0, {3 * 90, 0}},
        {ui::ListLayout::FlowHorizontal, 3, {0, 85}},
        {ui::ListLayout::FlowHorizontal, 0, {0, 85}},  // 340 wide: three fit per row
    };
    for (const auto& c : cases) {
        auto l = make<ui::List>("l", 0, 0, 340, 400);
        l->setLayout(c.layout);
        l->setSpacing(10, 5);
        l->setColumnCount(c.columns);
        for (int i = 0; i < 4; ++i) l->addChild(item("i" + std::to_string(i)));
        EXPECT_EQ(l->childAt(3)->position(), c.fourth) << static_cast<int>(c.layout) << "/" << c.columns;
    }
}

TEST_F(Lists, TapAnywhereInsideAnItemReportsTheItem) {
    auto level = item("level7");
    auto btn = make<ui::Button>("btnLevel", 10, 10, 40, 40);
    btn->addChild(make<ui::Graph>("face", 0, 0, 40, 40));
    level->addChild(btn);
    list->addChild(item("level6"));
    list->addChild(level);  // at x 90 in the list, 190 on the root
    std::vector<std::string> log;
    level->onClick().add([&] { log.push_back("item own"); });
    list->onClickItem().add([&](ui::EventContext& e) {
        // The cast must name exactly std::shared_ptr<ui::Object>, as any_cast does not convert to
        // or from a derived type and throws on a mismatch. The data is the list's direct child,
        // while the initiator is the innermost object tapped.
        auto tapped = std::any_cast<std::shared_ptr<ui::Object>>(e.data);
        log.push_back("list " + tapped->name() + " via " + e.initiator->name());
    });
    // The button covers (200, 60) to (240, 100) on the root, so this lands on its face. The next
    // tap is at (60, 70) within the item, beyond the button.
    uitest::tap({205, 65});  // on the inner button
    uitest::tap({250, 120});  // on the item's background
    EXPECT_EQ(log, (std::vector<std::string>{"item own", "list level7 via face", "item own", "list level7 via bg"}));
}

TEST_F(Lists, ItemsAppendedByCodeAndClicksByCodeReachOnClickItem) {
    int taps = 0;
    std::string last;
    list->onClickItem().add([&](ui::EventContext& e) {
        ++taps;
        last = (*e.dataAs<std::shared_ptr<ui::Object>>())->name();
    });
    auto a = item("achieveitem");
    list->addChild(a);
    a->onClick().clear();  // clearing the item's own listeners keeps the list's report
    a->onClick().call();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(last, "achieveitem");
    list->removeChild(a);
    // Once removed, the item no longer reports to the list, so the count stays at 1.
    a->onClick().call();
    EXPECT_EQ(taps, 1);
}

TEST_F(Lists, SetNumItemsCreatesThroughTheContentFactory) {
    int made = 0;
    // The list makes its items through the loader's content factory. A null result stands for an
    // address the factory does not know.
    ui::Loader::setContentFactory([&](std::string_view url) -> std::shared_ptr<ui::Object> {
        if (url != "ui://nttwkbgritem") return nullptr;
        ++made;
        return make<ui::Component>("made", 0, 0, 50, 50);
    });
    list->defaultItemUrl = "ui://nttwkbgritem";
    std::vector<int> rendered;
    // Called once per item with its index, in ascending order, after the object has been made.
    list->itemRenderer = [&](int i, ui::Object& o) {
        rendered.push_back(i);
        o.setName("item" + std::to_string(i));
    };
    list->setNumItems(3);
    EXPECT_EQ(list->numItems(), 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->childAt(2)->name(), "item2");
    // This pointer keeps the object alive after the list lets go of it, so its disposed state can
    // still be read.
    auto third = list->childAt(2);
    list->setNumItems(0);
    EXPECT_EQ(list->numItems(), 0);
    EXPECT_TRUE(third->isDisposed());
}

}  // namespace
