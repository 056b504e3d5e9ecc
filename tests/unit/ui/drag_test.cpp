// Dragging through the input simulator: cancellable start, drags by code,
// the untouchable agent, drag-end order, stopDrag.
#include <functional>
#include <ostream>
#include <string>

#include "ui_test_support.h"

namespace {

using uitest::make;

// A level-like scene: a drop target "fridge" at (600,100), a backpack item at
// (100,500) and an untouchable 100x100 drag agent with its pivot centred as anchor.
struct Scene {
    std::shared_ptr<ui::Component> fridge = make<ui::Component>("fridge", 600, 100, 200, 200);
    std::shared_ptr<ui::Component> item = make<ui::Component>("backpackItem", 100, 500, 100, 100);
    // The scene holds the agent but does not put it on the root; handOverToAgent() does that when
    // a drag starts. This pointer also keeps the agent alive once a drag-end listener has taken it
    // off the root.
    std::shared_ptr<ui::Loader> agent = make<ui::Loader>("agent", 0, 0, 100, 100);
    std::vector<std::string> log;

    Scene() {
        // The images fill their parents and are what a touch lands on, so a touch over the fridge
        // reports "door", not "fridge".
        fridge->addChild(make<ui::Image>("door", 0, 0, 200, 200));
        item->addChild(make<ui::Image>("icon", 0, 0, 100, 100));
        item->setDraggable(true);
        agent->setTouchable(false);
        agent->setDraggable(true);
        // With the pivot as anchor, the agent's position is its centre, so setting it to the touch
        // point needs no half-size correction.
        agent->setPivot(0.5f, 0.5f, true);
        agent->setSortingOrder(2147483647);
        ui::root().addChild(fridge);
        ui::root().addChild(item);
    }

    // The backpack item's drag start: cancel the toolkit's drag, hand the touch to the agent, dispose the item.
    void handOverToAgent() {
        // The listener captures this, so the scene must stay in place while the item can still
        // fire. The agent goes on the root and to the touch point before startDrag(), so its drag
        // begins centred under the touch.
        item->onDragStart().add([this](ui::EventContext& e) {
            log.push_back("start");
            e.preventDefault();
            ui::root().addChild(agent);
            agent->setPosition(ui::root().touchPosition(e.touchId));
            agent->startDrag(e.touchId);
            // The item leaves the tree last, from inside its own event. When a case has dropped
            // its own pointer, the sender still has to stay valid here until dispose() returns.
            e.sender->removeFromParent();
            e.sender->dispose();
        });
    }

    // Reads the target at the moment of the call, so the cases call it inside a listener to learn
    // what lies under the touch during that event.
    std::string target() const {
        ui::Object* t = ui::root().touchTarget();
        return t ? t->name() : "none";
    }
};

struct DragCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    // Builds its own Scene when the test runs, after the fixture's set-up, and not when the table
    // is made.
    std::function<void()> run;
};
// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

std::vector<DragCase> dragCases() {
    return {
        {"PreventDefaultAndDisposeInsideDragStart",
         [] {
             Scene s;
             s.handOverToAgent();
             std::weak_ptr<ui::Object> weakItem = s.item;
             // Without this the scene's own pointer would keep the item alive and the weak pointer
             // could not expire.
             s.item.reset();
             ui::root().pointerDown(3, {150, 550});
             ui::root().pointerMove(3, {170, 550});  // past the threshold: drag start
             EXPECT_EQ(s.log, (std::vector<std::string>{"start"}));
             EXPECT_TRUE(weakItem.expired());
             EXPECT_TRUE(s.agent->dragging());
             ui::root().pointerMove(3, {300, 400});
             // The agent was centred on the touch at (170, 550) when its drag began, so there is
             // no grab offset and it lands exactly on the touch.
             EXPECT_EQ(s.agent->position(), (ui::Vec2{300, 400}));
             ui::root().pointerUp(3, {300, 400});
             EXPECT_FALSE(s.agent->dragging());
         }},
        {"StartDragFollowsTheSameTouchFromTheNextMove",
         [] {
             Scene s;
             s.handOverToAgent();
             int moves = 0;
             s.agent->onDragMove().add([&](ui::EventContext& e) {
                 ++moves;
                 EXPECT_EQ(e.touchId, 5);
             });
             ui::root().pointerDown(5, {150, 550});
             // This 15-unit move starts the item's drag, and the handover places the agent at
             // (165, 550). It does not count as a drag move of the agent, so moves is still 0.
             ui::root().pointerMove(5, {165, 550});
             EXPECT_EQ(moves, 0);
             EXPECT_EQ(s.agent->position(), (ui::Vec2{165, 550}));
             ui::root().pointerMove(7, {900, 900});  // another touch is ignored
             EXPECT_EQ(s.agent->position(), (ui::Vec2{165, 550}));
             ui::root().pointerMove(5, {400, 300});
             ui::root().pointerMove(5, {410, 310});
             EXPECT_EQ(moves, 2);
             EXPECT_EQ(s.agent->position(), (ui::Vec2{410, 310}));
             EXPECT_EQ(ui::root().touchPosition(5), (ui::Vec2{410, 310}));
         }},
        {"TouchTargetSkipsTheUntouchableAgent",
         [] {
             Scene s;
             s.handOverToAgent();
             std::vector<std::string> under;
             // The target is taken during each drag move. The move to (170, 550) only starts the
             // drag and adds nothing, which leaves two entries for the two moves after it.
             s.agent->onDragMove().add([&] { under.push_back(s.target()); });
             ui::root().pointerDown(0, {150, 550});
             ui::root().pointerMove(0, {170, 550});
             ui::root().pointerMove(0, {700, 200});  // over the fridge's door
             ui::root().pointerMove(0, {1000, 650});  // over nothing
             EXPECT_EQ(under, (std::vector<std::string>{"door", "none"}));
             ui::root().pointerUp(0, {1000, 650});
             EXPECT_EQ(ui::root().touchTarget(), nullptr);
         }},
        {"DragEndListenersRunInOrderAfterTheFirstRemovesTheAgent",
         [] {
             Scene s;
             s.handOverToAgent();
             bool dragEndFlag = false;
             s.agent->onDragEnd().add([&](ui::EventContext& e) {  // the manager's own, added first
                 s.log.push_back("manager");
                 dragEndFlag = true;
                 e.sender->removeFromParent();
             });
             // The index is captured by value because the loop variable is gone by the time the
             // listeners run. Each one records whether the agent still has a parent, which shows
             // the effect of the listener before it.
             for (int i = 0; i < 2; ++i)
                 s.agent->onDragEnd().add([&, i] {
                     s.log.push_back("frame" + std::to_string(i) + (s.agent->parent() ? " on root" : " off root") +
                                     " at " + std::to_string(static_cast<int>(s.agent->x())));
                 });
             // The drag ends with the agent's centre at x 650. Leaving the root does not change
             // its x, so the later listeners can still read where it was dropped.
             uitest::drag({150, 550}, {650, 150}, 4);
             EXPECT_TRUE(dragEndFlag);
             EXPECT_EQ(s.log, (std::vector<std::string>{"start", "manager", "frame0 off root at 650",
                                                        "frame1 off root at 650"}));
             EXPECT_FALSE(s.agent->isDisposed());
         }},
        {"StopDragFiresNoDragEnd",
         [] {
             Scene s;
             s.handOverToAgent();
             int ends = 0;
             s.agent->onDragEnd().add([&] { ++ends; });
             ui::root().pointerDown(0, {150, 550});
             ui::root().pointerMove(0, {170, 550});
             ui::root().pointerMove(0, {300, 300});
             // The touch is still down and goes on moving, but from here the agent no longer
             // follows it: it stays at (300, 300), and the release reports no drag end.
             s.agent->stopDrag();
             ui::root().pointerMove(0, {500, 500});
             ui::root().pointerUp(0, {500, 500});
             EXPECT_EQ(ends, 0);
             EXPECT_EQ(s.agent->position(), (ui::Vec2{300, 300}));
         }},
        {"ToolkitDragMovesTheObjectKeepingTheGrabOffset",
         [] {
             Scene s;
             std::vector<std::string> events;
             s.item->onDragStart().add([&] { events.push_back("start"); });
             s.item->onDragMove().add([&] { events.push_back("move"); });
             s.item->onDragEnd().add([&] { events.push_back("end"); });
             s.item->onClick().add([&] { events.push_back("click"); });
             // The press is (10, 10) inside the item, so a touch ending at (310, 410) leaves the
             // item at (300, 400). Of the four steps the first gives "start" alone, which leaves
             // three moves, and the release after a drag is no click.
             uitest::drag({110, 510}, {310, 410}, 4);
             EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "move", "move", "end"}));
             EXPECT_EQ(s.item->position(), (ui::Vec2{300, 400}));
         }},
        {"MovementBelowTheThresholdIsATap",
         [] {
             Scene s;
             std::vector<std::string> events;
             s.item->onDragStart().add([&] { events.push_back("start"); });
             s.item->onClick().add([&] { events.push_back("click"); });
             // A movement of (3, 2) stays a tap, while the (15, 0) used above is enough to start a
             // drag.
             uitest::drag({150, 550}, {153, 552}, 2);
             EXPECT_EQ(events, (std::vector<std::string>{"click"}));
             EXPECT_EQ(s.item->position(), (ui::Vec2{100, 500}));
         }},
        {"CancelledDragLeavesTheObjectInPlaceAndIsNoTap",
         [] {
             Scene s;
             int clicks = 0;
             // No agent takes over in this case, so nothing at all may move after the cancel.
             s.item->onDragStart().add([](ui::EventContext& e) { e.preventDefault(); });
             s.item->onClick().add([&] { ++clicks; });
             uitest::drag({150, 550}, {152, 400}, 4);
             // A one-unit movement is a plain tap. It brings clicks to 1, which shows that the
             // listener works and that the cancelled drag before it counted for nothing.
             uitest::drag({150, 550}, {150, 551}, 1);
             EXPECT_EQ(s.item->position(), (ui::Vec2{100, 500}));
             EXPECT_EQ(clicks, 1);
         }},
        {"AbandonedTouchEndsTheDragAsAReleaseOverNothing",
         [] {
             Scene s;
             s.handOverToAgent();
             std::vector<std::string> ends;
             int clicks = 0;
             s.fridge->onClick().add([&] { ++clicks; });
             // The touch was last over the door, yet this must read "none": the target has to be
             // cleared before the drag-end listeners run, or an abandoned drag would look like a
             // drop on the fridge.
             s.agent->onDragEnd().add([&] { ends.push_back(s.target()); });
             ui::root().pointerDown(0, {150, 550});
             ui::root().pointerMove(0, {170, 550});
             ui::root().pointerMove(0, {700, 200});  // held over the fridge's door
             ui::root().pointerCancel();             // the window lost focus
             EXPECT_EQ(ends, (std::vector<std::string>{"none"}));
             EXPECT_FALSE(s.agent->dragging());
             EXPECT_FALSE(ui::root().touchDown());
             ui::root().pointerUp(0, {700, 200});  // the release that comes later is nothing
             EXPECT_EQ(ends.size(), 1u);
             EXPECT_EQ(clicks, 0);
         }},
    };
}

// UiTest brings the set-up, and the parameter is one row of dragCases().
class Drag : public uitest::UiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, FollowsTheTouch) { GetParam().run(); }

// The row's name replaces the default index, giving for example
// Table/Drag.FollowsTheTouch/StopDragFiresNoDragEnd.
INSTANTIATE_TEST_SUITE_P(Table, Drag, ::testing::ValuesIn(dragCases()), [](const auto& info) { return info.param.name; });

}  // namespace
