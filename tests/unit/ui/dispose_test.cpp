// Disposal: inert objects, stopped hooks and tweens, readable identity.
#include <functional>
#include <ostream>
#include <string>

#include "ui_test_support.h"

namespace {

using uitest::make;

// One row of the table. The name becomes the suffix of the generated test name, so googletest
// needs it unique and made of letters, digits and underscores only.
struct DisposeCase {
    std::string name;
    std::function<void()> run;  // asserts inside
};
// googletest finds this by argument-dependent lookup and prints the case name on failure instead
// of the struct's raw bytes.
void PrintTo(const DisposeCase& c, std::ostream* os) { *os << c.name; }

std::vector<DisposeCase> disposeCases() {
    return {
        {"TextFieldSetTextIsANoOp",
         [] {
             auto t = make<ui::TextField>("lblTips");
             t->setText("before");
             t->dispose();
             t->setText("after");
             EXPECT_EQ(t->text(), "before");
             EXPECT_TRUE(t->isDisposed());
         }},
        {"ButtonCallRunsNothing",
         [] {
             int runs = 0;
             auto b = make<ui::Button>("btnClose");
             b->onClick().add([&] { ++runs; });
             b->dispose();
             // The handler was added before the dispose, so a count of zero shows that the
             // disposal dropped it; empty() below confirms that nothing is left registered.
             b->onClick().call();
             EXPECT_EQ(runs, 0);
             EXPECT_TRUE(b->onClick().empty());
         }},
        {"HookOfDisposedComponentNeverFires",
         [] {
             int fired = 0;
             auto content = make<ui::Component>("content");
             auto t = std::make_shared<ui::Transition>("t7");
             t->addLabel("gamewin", 0.5);
             t->setDuration(1);
             content->addTransition(t);
             t->setHook("gamewin", [&] { ++fired; });
             t->play();
             // These frames have to end before the 0.5 label. If they reached it, fired would
             // already be 1 and the test would say nothing about disposal.
             uitest::frames(10);
             content->dispose();
             EXPECT_FALSE(t->playing());
             uitest::frames(120);
             // Disposal has already stopped the playback; this second play checks that a
             // transition whose owner is gone cannot be started again and reach the hook that way.
             t->play();
             uitest::frames(120);
             EXPECT_EQ(fired, 0);
         }},
        {"PackageIdentityReadableAfterDispose",
         [] {
             auto item = make<ui::Component>("n140");
             item->setPackageItem("UIQuillor", "huotuiItem", "ui://nttwkbgrabc123");
             item->dispose();
             EXPECT_EQ(item->packageName(), "UIQuillor");
             EXPECT_EQ(item->packageItemName(), "huotuiItem");
             EXPECT_EQ(item->resourceUrl(), "ui://nttwkbgrabc123");
             EXPECT_EQ(item->name(), "n140");
         }},
        {"ParentDisposesChildrenAndLeavesTheRoot",
         [] {
             auto dialog = make<ui::Component>("m_UI_UITiLi");
             auto inner = make<ui::Component>("inner");
             auto text = make<ui::TextField>("ntili");
             inner->addChild(text);
             dialog->addChild(inner);
             ui::root().addChild(dialog);
             // Two levels of nesting show that disposal goes down recursively: text is a
             // grandchild of dialog and is never disposed directly.
             dialog->dispose();
             EXPECT_EQ(ui::root().getChild("m_UI_UITiLi"), nullptr);
             EXPECT_EQ(dialog->parent(), nullptr);
             EXPECT_TRUE(inner->isDisposed());
             EXPECT_TRUE(text->isDisposed());
             EXPECT_EQ(inner->parent(), nullptr);
         }},
        {"DisposingTwiceAndMutatingAfterwardsDoNothing",
         [] {
             auto c = make<ui::Component>("c", 5, 6);
             c->dispose();
             c->dispose();
             // Each mutator gets a value that differs from the current one, so a call that got
             // through would show up below: (50, 60) against (5, 6), hidden against visible, one
             // child against none.
             c->setXY(50, 60);
             c->setVisible(false);
             c->addChild(make<ui::Image>("late"));
             c->setName("renamed");
             EXPECT_EQ(c->position(), (ui::Vec2{5, 6}));
             EXPECT_TRUE(c->visible());
             EXPECT_EQ(c->numChildren(), 0);
             EXPECT_EQ(c->name(), "c");
         }},
        {"PositionTweenDiesWithoutCompletion",
         [] {
             int done = 0;
             auto icon = make<ui::Loader>("icon");
             ui::root().addChild(icon);
             ui::moveTo(icon, {500, 500}, 0.5).onComplete([&] { ++done; });
             // The dispose has to land inside the 0.5 tween. If the tween had finished first, done
             // would be 1 for a valid reason.
             uitest::frames(5);
             icon->dispose();
             uitest::frames(60);
             EXPECT_EQ(done, 0);
         }},
        {"DisposedControllerIgnoresSelection",
         [] {
             auto c = make<ui::Component>("c");
             auto ctrl = std::make_shared<ui::Controller>("c1", std::vector<std::string>{"0", "1"});
             c->addController(ctrl);
             int changes = 0;
             ctrl->onChanged().add([&] { ++changes; });
             c->dispose();
             // Index 1 is a valid page and differs from the current 0, so on a live controller
             // this would be a real change and not a repeated selection.
             ctrl->setSelectedIndex(1);
             EXPECT_EQ(ctrl->selectedIndex(), 0);
             EXPECT_EQ(changes, 0);
         }},
        {"DragOfDisposedObjectEnds",
         [] {
             auto agent = make<ui::Loader>("agent");
             ui::root().addChild(agent);
             ui::root().pointerDown(1, {10, 10});
             agent->startDrag(1);
             EXPECT_TRUE(agent->dragging());
             // Disposal ends the drag without waiting for the touch to be released. The later move
             // to (40, 40) then finds nothing to carry, and the position stays (0, 0).
             agent->dispose();
             EXPECT_EQ(ui::root().draggedObject(), nullptr);
             ui::root().pointerMove(1, {40, 40});
             ui::root().pointerUp(1, {40, 40});
             EXPECT_EQ(agent->position(), (ui::Vec2{0, 0}));
         }},
    };
}

// UiTest supplies the fixture, and WithParamInterface adds the parameter without a second base
// derived from testing::Test.
class Dispose : public uitest::UiTest, public ::testing::WithParamInterface<DisposeCase> {};

TEST_P(Dispose, LeavesTheObjectInert) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Table, Dispose, ::testing::ValuesIn(disposeCases()),
                         [](const auto& info) { return info.param.name; });

class DisposeInEvents : public uitest::UiTest {};

TEST_F(DisposeInEvents, RootSnapshotLetsEveryChildBeDisposed) {
    for (int i = 0; i < 5; ++i) ui::root().addChild(make<ui::Component>("overlay" + std::to_string(i)));
    // The loop removes children while iterating, so it relies on children() returning a snapshot.
    // With a live list, each removal would disturb the iteration and could skip siblings.
    for (auto& c : ui::root().children()) {
        ui::root().removeChild(c);
        c->dispose();
    }
    EXPECT_EQ(ui::root().numChildren(), 0);
}

TEST_F(DisposeInEvents, DisposeInsideOwnDragStartIsSafe) {
    auto item = make<ui::Component>("item", 0, 0, 100, 100);
    item->addChild(make<ui::Graph>("bg", 0, 0, 100, 100));
    item->setDraggable(true);
    ui::root().addChild(item);
    std::weak_ptr<ui::Object> weak = item;
    int starts = 0;
    // The root holds the last strong reference by the time this runs, so the dispose drops it
    // while the object's own handler is still executing. The dispatch has to keep the sender alive
    // until the handler returns.
    item->onDragStart().add([&](ui::EventContext& e) {
        ++starts;
        e.preventDefault();
        e.sender->dispose();
    });
    // Without this reset the local pointer would keep the item alive, and the expired() check at
    // the end would fail.
    item.reset();
    uitest::drag({50, 50}, {200, 200});
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
