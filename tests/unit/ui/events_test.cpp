// Event dispatch: the two handler groups, nesting, removal, one name space, bubbling.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace {

using Log = std::vector<std::string>;
using uitest::make;

// One row: run builds its own objects, fires events and returns what the handlers logged, and
// expected is the exact sequence. Handlers capture the local log by reference, so they may run
// only while run is executing.
struct EventCase {
    std::string name;
    std::function<Log()> run;
    Log expected;
};

std::vector<EventCase> eventCases() {
    return {
        {"ContextHandlersRunBeforePlainOnes",
         [] {
             // Context and plain handlers are added alternately, so running them in plain order of
             // addition would give p1, c1, p2, c2 and fail.
             Log log;
             auto b = make<ui::Button>("b");
             b->onClick().add([&] { log.push_back("p1"); });
             b->onClick().add([&](ui::EventContext&) { log.push_back("c1"); });
             b->onClick().add([&] { log.push_back("p2"); });
             b->onClick().add([&](ui::EventContext&) { log.push_back("c2"); });
             b->onClick().call();
             return log;
         },
         {"c1", "c2", "p1", "p2"}},
        {"PlainHandlerAddedDuringContextGroupRunsOnTheSameEvent",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             // The handler captures a raw pointer because the listener belongs to the button. A
             // captured shared_ptr would make the button own itself and never be freed.
             b->onClick().add([&, raw = b.get()](ui::EventContext&) {
                 log.push_back("c1");
                 // The new handler joins the plain group, which has not started yet while the
                 // context group runs, so the same call still reaches it.
                 raw->onClick().add([&] { log.push_back("late"); });
             });
             b->onClick().call();
             return log;
         },
         {"c1", "late"}},
        {"ContextHandlerAddedDuringItsGroupWaitsForTheNextEvent",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             bool once = false;
             b->onClick().add([&, raw = b.get()](ui::EventContext&) {
                 log.push_back("c1");
                 // The new handler joins the group that is being run, which covers just the
                 // handlers present when it began. The flag keeps a second call from adding
                 // another copy, and the "|" entry in the log separates the two calls.
                 if (!once) raw->onClick().add([&](ui::EventContext&) { log.push_back("late"); });
                 once = true;
             });
             b->onClick().call();
             log.push_back("|");
             b->onClick().call();
             return log;
         },
         {"c1", "|", "c1", "late"}},
        {"ContextHandlerDisposingTheOwnerStopsTheRest",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             b->onClick().add([&](ui::EventContext& e) {
                 log.push_back("c1");
                 // Disposal cuts off both the rest of the context group and the whole plain group,
                 // so neither c2 nor p1 is logged.
                 e.sender->dispose();
             });
             b->onClick().add([&](ui::EventContext&) { log.push_back("c2"); });
             b->onClick().add([&] { log.push_back("p1"); });
             b->onClick().call();
             return log;
         },
         {"c1"}},
        {"NestedCallFromPlainHandlerPicksUpOnce",
         [] {
             // The object's own handler adds a pick-up handler and fires its own
             // click again; the pick-up disposes it, so the own handler does not recurse.
             Log log;
             auto apple = make<ui::Image>("apple");
             ui::Object* raw = apple.get();
             apple->onClick().add([&log, raw] {
                 log.push_back("own");
                 raw->onClick().add([&log](ui::EventContext& e) {
                     log.push_back("pick");
                     e.sender->dispose();
                 });
                 // The nested call runs its context group first, so "pick" disposes the object
                 // before the plain group is reached. That ordering is what ends the recursion: if
                 // plain handlers ran first, "own" would call itself without end.
                 raw->onClick().call();
             });
             apple->onClick().call();
             return log;
         },
         {"own", "pick"}},
        {"NestedCallOnAnotherObjectFinishesBeforeTheOuterContinues",
         [] {
             Log log;
             auto a = make<ui::Button>("a");
             auto b = make<ui::Button>("b");
             b->onClick().add([&] { log.push_back("b"); });
             a->onClick().add([&, rb = b.get()](ui::EventContext&) {
                 log.push_back("a1");
                 // The call is synchronous: b's handlers finish before this line returns, so "b"
                 // lands between "a1" and a's plain handler "a2".
                 rb->onClick().call();
             });
             a->onClick().add([&] { log.push_back("a2"); });
             a->onClick().call();
             return log;
         },
         {"a1", "b", "a2"}},
        {"RemoveByTokenDuringDispatchSkipsThatHandler",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             // Declared before the first handler so that it can be captured by reference. It is
             // filled in when c2 is added, which happens before the call reads it.
             ui::EventListener::Token second;
             b->onClick().add([&, raw = b.get()](ui::EventContext&) {
                 log.push_back("c1");
                 raw->onClick().remove(second);
             });
             second = b->onClick().add([&](ui::EventContext&) { log.push_back("c2"); });
             b->onClick().add([&](ui::EventContext&) { log.push_back("c3"); });
             b->onClick().call();
             return log;
         },
         {"c1", "c3"}},
        {"RemovingOwnTokenInsideItsHandlerIsSafe",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             ui::EventListener::Token self;
             // The token exists only after add returns, so the handler captures it by reference
             // and reads it later, during the call. The second call then finds no handler, which
             // leaves a single "once".
             self = b->onClick().add([&, raw = b.get()] {
                 log.push_back("once");
                 raw->onClick().remove(self);
             });
             b->onClick().call();
             b->onClick().call();
             return log;
         },
         {"once"}},
        {"SetReplacesEveryHandler",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             b->onClick().add([&](ui::EventContext&) { log.push_back("c1"); });
             b->onClick().add([&] { log.push_back("p1"); });
             // The replacement is a plain handler, yet the context handler c1 goes as well: set
             // clears both groups and not just the one it adds to.
             b->onClick().set([&] { log.push_back("only"); });
             b->onClick().call();
             return log;
         },
         {"only"}},
        {"AddDoesNotDeduplicate",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             // A named function object, so both add calls receive the same callable and not two
             // lambdas that merely look alike.
             std::function<void()> same = [&] { log.push_back("h"); };
             b->onDragEnd().add(same);
             b->onDragEnd().add(same);
             // Fires by event name what was added through the accessor, so both must lead to the
             // same listener.
             b->dispatchEvent(ui::events::dragEnd);
             return log;
         },
         {"h", "h"}},
        {"ClearEmptiesTheListener",
         [] {
             Log log;
             auto b = make<ui::Button>("b");
             b->onClick().add([&] { log.push_back("h"); });
             b->onClick().clear();
             // The state is logged before the call, so the one-entry result proves two things: the
             // listener reported empty, and the call added no "h".
             log.push_back(b->onClick().empty() ? "empty" : "not-empty");
             b->onClick().call();
             return log;
         },
         {"empty"}},
        {"RemoveEventListenersEndsDropTargets",
         [] {
             Log log;
             auto prop = make<ui::Component>("prop");
             prop->onDrop().add([&] { log.push_back("drop"); });
             prop->onDragMove().add([&] { log.push_back("hover"); });
             prop->onClick().add([&] { log.push_back("click"); });
             // Without a name, the removal covers every event of the object. All three are fired
             // afterwards, and a surviving handler would add its own entry after "no-drop".
             prop->removeEventListeners();
             log.push_back(prop->hasEventListeners("onDrop") ? "has-drop" : "no-drop");
             prop->dispatchEvent("onDrop");
             prop->dispatchEvent("onDragMove");
             prop->onClick().call();
             return log;
         },
         {"no-drop"}},
        {"RemoveEventListenersByNameKeepsOtherEvents",
         [] {
             Log log;
             auto prop = make<ui::Component>("prop");
             prop->onDrop().add([&] { log.push_back("drop"); });
             prop->onClick().add([&] { log.push_back("click"); });
             prop->onClick().clear();
             // No handler was added for this event, so the removal has nothing to do and must
             // leave the drop handler alone. The click handler was already dropped by clear on its
             // own listener.
             prop->removeEventListeners("onDragMove");
             prop->onClick().call();
             prop->dispatchEvent("onDrop");
             return log;
         },
         {"drop"}},
        {"DropAddedThroughAccessorIsSeenByName",
         [] {
             Log log;
             auto prop = make<ui::Component>("prop");
             log.push_back(prop->hasEventListeners("onDrop") ? "has" : "none");
             prop->onDrop().add([&](ui::EventContext& e) {
                 // dataAs returns a pointer, and it is dereferenced without a check, so every
                 // dispatch in this case has to carry an int, as 42 and 7 do.
                 log.push_back("drop " + std::to_string(*e.dataAs<int>()) + " from " + e.sender->name());
             });
             log.push_back(prop->hasEventListeners("onDrop") ? "has" : "none");
             prop->dispatchEvent("onDrop", 42);
             // The string lookup returns the same listener that onDrop() filled, and call passes
             // its argument on as the event data just as dispatchEvent does.
             prop->on("onDrop").call(7);
             return log;
         },
         {"none", "has", "drop 42 from prop", "drop 7 from prop"}},
        {"DispatchEventDoesNotBubble",
         [] {
             Log log;
             auto parent = make<ui::Component>("parent");
             auto child = make<ui::Image>("child");
             parent->addChild(child);
             parent->on("onDrop").add([&] { log.push_back("parent"); });
             child->on("onDrop").add([&] { log.push_back("child"); });
             // Only the child's own listener runs, although the parent listens to the same event
             // name. A simulated tap, by contrast, does climb to the parent, as the next case
             // shows.
             child->dispatchEvent("onDrop");
             return log;
         },
         {"child"}},
        {"TapClickBubblesFromTheHitObject",
         [] {
             Log log;
             auto prop = make<ui::Component>("prop", 100, 100, 200, 200);
             auto image = make<ui::Image>("image", 10, 10, 50, 50);
             prop->addChild(image);
             ui::root().addChild(prop);
             auto record = [&](ui::EventContext& e) {
                 log.push_back(e.sender->name() + "<-" + e.initiator->name());
             };
             image->onClick().add(record);
             prop->onClick().add(record);
             // The image covers 110 to 160 on both axes in root coordinates, its own offset of 10
             // plus the parent's 100, so (120, 120) hits it. While the click bubbles, the sender
             // changes to prop and the initiator stays the image.
             uitest::tap({120, 120});
             return log;
         },
         {"image<-image", "prop<-image"}},
        {"ClickByCodeIgnoresVisibilityAndTouchability",
         [] {
             Log log;
             auto b = make<ui::Button>("BtnLeft");
             b->setVisible(false);
             b->setTouchable(false);
             // With a call by code there is no hit object below the button, so it is both sender
             // and initiator.
             b->onClick().add([&](ui::EventContext& e) { log.push_back(e.sender == e.initiator ? "self" : "other"); });
             b->onClick().call();
             return log;
         },
         {"self"}},
        {"ClickByCodeOnDisposedObjectRunsNothing",
         [] {
             Log log;
             auto b = make<ui::Button>("btnClose");
             b->onClick().add([&] { log.push_back("close"); });
             b->dispose();
             b->onClick().call();
             // Adding to a disposed object is accepted but has no effect. Neither the second call
             // nor the dispatch by name logs anything, so the expected list is empty.
             b->onClick().add([&] { log.push_back("added-late"); });
             b->onClick().call();
             b->dispatchEvent("onClick");
             return log;
         },
         {}},
    };
}

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Each case runs as its own test with a fresh fixture, so objects left on the root by one case are
// not meant to reach the next.
class EventDispatch : public uitest::UiTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventDispatch, RunsHandlersInOrder) { EXPECT_EQ(GetParam().run(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, EventDispatch, ::testing::ValuesIn(eventCases()),
                         [](const auto& info) { return info.param.name; });

class EventDetails : public uitest::UiTest {};

TEST_F(EventDetails, PreventDefaultIsRecordedOnTheContext) {
    auto o = make<ui::Image>("o");
    o->onDragStart().add([](ui::EventContext& e) { e.preventDefault(); });
    ui::EventContext ctx;
    // The caller supplies the context here, so it can be inspected after the handlers have run.
    // Dispatch also fills in the sender, which the test never sets.
    o->onDragStart().dispatch(ctx);
    EXPECT_TRUE(ctx.isDefaultPrevented());
    EXPECT_EQ(ctx.sender, o.get());
}

TEST_F(EventDetails, HandlerDroppingTheLastOwnerReferenceIsSafe) {
    // The dialog is owned by the root only; its button's handler takes it off.
    auto dialog = make<ui::Component>("dialog", 0, 0, 400, 400);
    auto btn = make<ui::Button>("btnNo", 10, 10, 50, 50);
    auto face = make<ui::Graph>("face", 0, 0, 50, 50);
    btn->addChild(face);
    dialog->addChild(btn);
    ui::root().addChild(dialog);
    // Weak references watch both lifetimes without extending them. With the local pointers reset
    // below, only the root holds the dialog, the dialog holds the button, and the button holds its
    // face.
    std::weak_ptr<ui::Object> weakDialog = dialog;
    std::weak_ptr<ui::Object> weakBtn = btn;
    int runs = 0;
    btn->onClick().add([&](ui::EventContext& e) {
        ++runs;
        // This releases the dialog, the button and the listener whose handler is still running.
        // The dispatch has to hold its own references until the handler returns, and drop them
        // afterwards so that both weak pointers expire.
        e.sender->parent()->dispose();
    });
    btn.reset();
    face.reset();
    dialog.reset();
    uitest::tap({20, 20});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(weakDialog.expired());
    EXPECT_TRUE(weakBtn.expired());
    EXPECT_EQ(ui::root().numChildren(), 0);
    // The same point now has nothing under it, so the count stays at 1. This would catch a
    // leftover hit target or a listener that outlived its button.
    uitest::tap({20, 20});
    EXPECT_EQ(runs, 1);
}

}  // namespace
