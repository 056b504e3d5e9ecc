// The drag-and-drop manager: one drag at a time, delivery of the drop to the
// object under the finger, and the reset of a scene change.
#include <climits>

#include <gtest/gtest.h>

#include "level/drag_and_drop_manager.h"
#include "shell_world.h"
#include "ui/loader.h"

using shelltest::World;

namespace {

struct DragManager : ::testing::Test {
    World world;
    // The manager is shared by the whole program, so it is dropped after a test to keep a drag or
    // an agent from leaking into the next one.
    void TearDown() override { DragAndDropManager::setInst(nullptr); }
    // A drop target at (200, 200)-(400, 400), listening for drops.
    std::shared_ptr<ui::Component> target() {
        auto t = std::make_shared<ui::Component>();
        t->setName("target");
        t->setXY(200, 200);
        t->setSize(200, 200);
        // An opaque component is hit over its whole area, so the target catches the finger though
        // it draws nothing.
        t->setOpaque(true);
        ui::root().addChild(t);
        return t;
    }
};

TEST_F(DragManager, TheAgentIsATopmostUntouchableHundredSquare) {
    auto& agent = *DragAndDropManager::inst().dragAgent();
    EXPECT_EQ(agent.name(), "DragAndDropManager");
    EXPECT_FALSE(agent.touchable());
    EXPECT_TRUE(agent.draggable());
    EXPECT_FLOAT_EQ(agent.width(), 100);
    EXPECT_FLOAT_EQ(agent.height(), 100);
    EXPECT_TRUE(agent.pivotAsAnchor());
    EXPECT_EQ(agent.sortingOrder(), INT_MAX);
    // The agent is made along with the manager but joins the root only when a drag starts.
    EXPECT_FALSE(agent.parent());
    EXPECT_EQ(&DragAndDropManager::inst(), DragAndDropManager::current());
}

TEST_F(DragManager, StartDragShowsTheIconUnderTheFingerAndIgnoresASecondStart) {
    auto& m = DragAndDropManager::inst();
    // The finger has to be down before StartDrag, which places the agent at the position of the
    // pointer id it is given, here 3.
    ui::root().pointerDown(3, {640, 360});
    m.StartDrag(nullptr, "ui://nttwkbgrc0be9h", std::string("n140"), 3);
    EXPECT_TRUE(m.dragging());
    EXPECT_TRUE(m.dragAgent()->onRoot());
    EXPECT_FLOAT_EQ(m.dragAgent()->x(), 640);
    EXPECT_FLOAT_EQ(m.dragAgent()->y(), 360);
    EXPECT_EQ(m.dragAgent()->url(), "ui://nttwkbgrc0be9h");
    // The second start is ignored as a whole: neither the icon nor the source data changes.
    m.StartDrag(nullptr, "other", std::string("n141"), 3);
    EXPECT_EQ(m.dragAgent()->url(), "ui://nttwkbgrc0be9h");
    EXPECT_EQ(std::any_cast<std::string>(m.sourceData()), "n140");
}

TEST_F(DragManager, TheDropGoesToTheListenerUnderTheFingerWithTheSourceData) {
    auto t = target();
    auto inner = std::make_shared<ui::Component>();
    inner->setSize(50, 50);
    // The position is relative to the target, so this child covers (210, 210) to (260, 260) on the
    // root. The release at (215, 215) hits the child, which has no listener, and the drop has to
    // find its way up to the parent.
    inner->setXY(10, 10);
    inner->setOpaque(true);
    t->addChild(inner);
    std::string dropped;
    t->onDrop().add([&](ui::EventContext& e) {
        if (auto s = e.dataAs<std::string>()) dropped = *s;
    });
    auto& m = DragAndDropManager::inst();
    ui::root().pointerDown(0, {100, 100});
    m.StartDrag(nullptr, "", std::string("n140"), 0);
    ui::root().pointerMove(0, {215, 215});
    ui::root().pointerUp(0, {215, 215});
    EXPECT_EQ(dropped, "n140");
    EXPECT_FALSE(m.dragging());
    // The data is released after delivery, so the manager does not hold on to the last item.
    EXPECT_FALSE(m.sourceData().has_value());
}

TEST_F(DragManager, ADropOverNothingDeliversNothing) {
    auto t = target();
    int drops = 0;
    t->onDrop().add([&] { ++drops; });
    auto& m = DragAndDropManager::inst();
    ui::root().pointerDown(0, {100, 100});
    m.StartDrag(nullptr, "", 1, 0);
    // (600, 100) lies outside the target on both axes, which spans 200 to 400.
    ui::root().pointerMove(0, {600, 100});
    ui::root().pointerUp(0, {600, 100});
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(m.dragging());
}

TEST_F(DragManager, CancelEndsTheDragWithoutADrop) {
    auto t = target();
    int drops = 0;
    t->onDrop().add([&] { ++drops; });
    auto& m = DragAndDropManager::inst();
    // The finger is inside the target from the start, so without the Cancel its release would
    // deliver a drop.
    ui::root().pointerDown(0, {250, 250});
    m.StartDrag(nullptr, "", 1, 0);
    m.Cancel();
    ui::root().pointerUp(0, {250, 250});
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(m.dragging());
    EXPECT_FALSE(m.sourceData().has_value());
    m.Cancel();  // nothing running: nothing happens
}

TEST_F(DragManager, TheSceneResetDisposesTheAgentAndMakesNoManagerWhenThereIsNone) {
    // The first reset runs with no manager and must not create one just to clear it.
    DragAndDropManager::resetForSceneChange();
    EXPECT_EQ(DragAndDropManager::current(), nullptr);
    // Held here so that it can still be asked about its disposal after the manager has gone.
    auto agent = DragAndDropManager::inst().dragAgent();
    DragAndDropManager::resetForSceneChange();
    EXPECT_EQ(DragAndDropManager::current(), nullptr);
    EXPECT_TRUE(agent->isDisposed());
    EXPECT_NE(DragAndDropManager::inst().dragAgent(), agent);
}

}  // namespace
