// Page controllers, gears, page actions and transitions.
#include <functional>
#include <ostream>
#include <string>

#include "ui_test_support.h"

namespace {

using uitest::make;

// A level-content-like component: controller "c1" with pages 0..4, transitions
// t0..t2 (t1 carries "gameover" at 0 and "stop" at 0.5; t2 "gamewin" at 1).
struct Content {
    std::shared_ptr<ui::Component> comp = make<ui::Component>("Content");
    std::shared_ptr<ui::Controller> c1 =
        std::make_shared<ui::Controller>("c1", std::vector<std::string>{"0", "1", "2", "3", "4"});
    // Labels in the order their hooks ran. The hooks reach this vector through the Content's
    // address, so a Content must stay where it was built, uncopied and unmoved, while its
    // transitions can still fire.
    std::vector<std::string> fired;

    Content() {
        comp->addController(c1);
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_shared<ui::Transition>("t" + std::to_string(i));
            // At 1.5 s every label set below, the latest at 1.0, falls inside a single pass.
            t->setDuration(1.5);
            comp->addTransition(t);
        }
        comp->transitionAt(1)->addLabel("gameover", 0);
        comp->transitionAt(1)->addLabel("stop", 0.5);
        comp->transitionAt(2)->addLabel("gamewin", 1.0);
        for (auto [t, label] : {std::pair{1, "gameover"}, {1, "stop"}, {2, "gamewin"}}) {
            // The hook keeps its own string, so it does not depend on the loop variable that is
            // gone by the time it runs.
            std::string name = label;
            comp->transitionAt(t)->setHook(label, [this, name] { fired.push_back(name); });
        }
        // The first list holds the pages entered and the second the pages left; an empty list sets
        // no limit. So t1 plays on a move to page 1 from any other page, while t0 plays on 2 to 4
        // but not on 0 to 4.
        c1->addAction({ui::PageAction::Type::Play, "t1", {1}, {}, 1, 0});
        c1->addAction({ui::PageAction::Type::Play, "t2", {3}, {}, 1, 0});
        c1->addAction({ui::PageAction::Type::Play, "t0", {4}, {2}, 1, 0});  // only from page 2
        c1->addAction({ui::PageAction::Type::Stop, "t0", {}, {4}});          // on leaving page 4
    }
};

// One row of the table. The name becomes part of the gtest test name, so it must be unique and
// hold only letters, digits and underscores.
struct PageCase {
    std::string name;
    std::function<void()> run;
};
// gtest finds this by argument-dependent lookup and prints the case name in its messages; without
// it the struct would appear as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// gtest calls this while registering the tests, before any fixture is set up. The UI objects are
// therefore built inside the run functions, which execute in the test body, and never while the
// table is being made.
std::vector<PageCase> pageCases() {
    return {
        {"ReselectingTheCurrentPageRunsNoAction",
         [] {
             Content c;
             // Moves to page 1 without running its action, so the selection below asks for the
             // page that is already current.
             c.c1->setInitialIndex(1);
             int changes = 0;
             c.c1->onChanged().add([&] { ++changes; });
             c.c1->setSelectedIndex(1);
             // At 60 frames per second this is 2 s, longer than the 1.5 s of t1, so a play started
             // by mistake would have fired its labels by now.
             uitest::frames(120);
             EXPECT_FALSE(c.comp->transitionAt(1)->playing());
             EXPECT_TRUE(c.fired.empty());
             EXPECT_EQ(changes, 0);
         }},
        {"LabelAtTimeZeroFiresOnTheNextUpdateNotInsideTheSelection",
         [] {
             Content c;
             int ending = 0;
             int seen = -1;
             c.comp->transitionAt(1)->setHook("gameover", [&] { seen = ending; });
             c.c1->setSelectedIndex(1);
             ending = 7;  // written after the selection, read by the hook
             EXPECT_EQ(seen, -1);
             EXPECT_TRUE(c.comp->transitionAt(1)->playing());
             // A step of zero length is enough for a label at time 0: it needs an update, not
             // elapsed time.
             ui::root().update(0);
             EXPECT_EQ(seen, 7);
         }},
        {"TwoLabelsOnOneTransitionEachFireOnce",
         [] {
             Content c;
             c.c1->setSelectedIndex(1);
             uitest::frames(12);  // 0.2 s
             EXPECT_EQ(c.fired, (std::vector<std::string>{"gameover"}));
             // This brings the total to 132 frames, or 2.2 s, well past the end of t1, so a label
             // firing twice would show in the list.
             uitest::frames(120);
             EXPECT_EQ(c.fired, (std::vector<std::string>{"gameover", "stop"}));
         }},
        {"TwoPagesInOneStepRunBothActionsAndTheLastReachesItsLabel",
         [] {
             Content c;
             c.c1->setSelectedIndex(1);
             // Content has no action that stops t1 on leaving page 1, so it runs on beside t2.
             // Both start at the same moment, and the labels arrive by time: 0, 0.5, then 1.0.
             c.c1->setSelectedIndex(3);
             EXPECT_TRUE(c.comp->transitionAt(1)->playing());
             EXPECT_TRUE(c.comp->transitionAt(2)->playing());
             uitest::frames(120);
             EXPECT_EQ(c.fired, (std::vector<std::string>{"gameover", "stop", "gamewin"}));
         }},
        {"InitialPageRunsNoAction",
         [] {
             Content c;
             c.c1->setInitialIndex(3);
             EXPECT_EQ(c.c1->selectedIndex(), 3);
             EXPECT_FALSE(c.comp->transitionAt(2)->playing());
         }},
        {"FromPageRestrictsTheAction",
         [] {
             Content c;
             c.c1->setSelectedIndex(4);  // from 0: no play
             EXPECT_FALSE(c.comp->transitionAt(0)->playing());
             c.c1->setSelectedIndex(2);
             c.c1->setSelectedIndex(4);  // from 2: play
             EXPECT_TRUE(c.comp->transitionAt(0)->playing());
             c.c1->setSelectedIndex(0);  // leaving 4 stops it
             EXPECT_FALSE(c.comp->transitionAt(0)->playing());
         }},
        {"OutOfRangePageIsIgnored",
         [] {
             Content c;
             c.c1->setSelectedIndex(9);
             c.c1->setSelectedIndex(-1);
             EXPECT_EQ(c.c1->selectedIndex(), 0);
         }},
        {"GearUnderDisabledSwitchLandsAtOnce",
         [] {
             auto view = make<ui::Component>("LevelView");
             auto content = make<ui::Component>("Content");
             view->addChild(content);
             auto ctrl = std::make_shared<ui::Controller>("sceneChange", std::vector<std::string>{"0", "1", "2"});
             view->addController(ctrl);
             ui::XYGear gear;
             gear.controller = ctrl;
             // Keyed by page, with positions one step of 1280 further left per page.
             gear.values = {{0, {0, 0}}, {1, {-1280, 0}}, {2, {-2560, 0}}};
             gear.tweenDuration = 0.3;
             content->setXYGear(gear);
             // The switch is static and shared by all gears, so it must be turned on again before
             // the tweened step below. It counts at the moment of selection: the position has
             // already landed although no frame ran while it was off.
             ui::Gears::setTweensEnabled(false);
             ctrl->setSelectedIndex(1);
             ui::Gears::setTweensEnabled(true);
             EXPECT_EQ(content->position(), (ui::Vec2{-1280, 0}));
             // These 0.5 s outlast the 0.3 s tween, so a tween that had started regardless would
             // have had time to show.
             uitest::frames(30);
             EXPECT_EQ(content->position(), (ui::Vec2{-1280, 0}));
             ctrl->setSelectedIndex(2);  // switch on: tweened
             EXPECT_EQ(content->position(), (ui::Vec2{-1280, 0}));
             // After 3 frames 0.05 s of the 0.3 s have passed, so the content must lie strictly
             // between the two pages. The 30 frames that follow take it past the end.
             uitest::frames(3);
             EXPECT_LT(content->x(), -1280);
             EXPECT_GT(content->x(), -2560);
             uitest::frames(30);
             EXPECT_EQ(content->position(), (ui::Vec2{-2560, 0}));
         }},
        {"DisplayAndLookGearsFollowThePage",
         [] {
             auto comp = make<ui::Component>("prop");
             auto ctrl = std::make_shared<ui::Controller>("c1", std::vector<std::string>{"0", "1"});
             comp->addController(ctrl);
             auto door = make<ui::Image>("door");
             comp->addChild(door);
             // The gear shows the door on page 1 only. Three levels are told apart below:
             // visible() is the door's own flag, displayed() also needs the gear's page, and
             // effectiveVisible() also needs the parents to be visible.
             door->setDisplayGear({ctrl, {1}});
             ui::LookGear look;
             look.controller = ctrl;
             look.values[1].alpha = 0.5f;
             look.values[1].grayed = true;
             look.values[0].alpha = 1.0f;
             look.values[0].grayed = false;
             door->setLookGear(look);
             ctrl->setInitialIndex(0);
             EXPECT_TRUE(door->visible());
             EXPECT_FALSE(door->displayed());
             ctrl->setSelectedIndex(1);
             EXPECT_TRUE(door->displayed());
             EXPECT_FLOAT_EQ(door->alpha(), 0.5f);
             EXPECT_TRUE(door->grayed());
             door->setVisible(false);  // own flag AND gear
             EXPECT_FALSE(door->displayed());
             door->setVisible(true);
             comp->setVisible(false);  // parent chain
             EXPECT_TRUE(door->displayed());
             EXPECT_FALSE(door->effectiveVisible());
         }},
        {"TransitionPlaysOffTheRoot",
         [] {
             auto effect = make<ui::Component>("UITiLiEffect");
             auto t = std::make_shared<ui::Transition>("t1");
             t->setDuration(0.755);
             effect->addTransition(t);
             int done = 0;
             t->play([&] { ++done; });
             // Half a second passes off the root and another half on it. Only their sum of 1 s
             // exceeds the 0.755 s duration, so the completion proves that the time off the root
             // counted.
             uitest::frames(30);
             ui::root().addChild(effect);
             uitest::frames(30);
             EXPECT_EQ(done, 1);
             EXPECT_FALSE(t->playing());
         }},
        {"StopJumpsToTheEndAndCallsNoCompletion",
         [] {
             auto prop = make<ui::Component>("prop");
             auto glow = make<ui::Image>("glow");
             prop->addChild(glow);
             auto t = std::make_shared<ui::Transition>("selected");
             // Keys are a time and a value: alpha falls from 1 to 0.2 at 0.5 s and returns to 1 at
             // 1 s. Stopping after 30 frames thus happens at the dip, where a jump to the final
             // value is easy to see.
             t->addTrack({"glow", ui::TrackProperty::Alpha, {{0, 1}, {0.5, 0.2f}, {1, 1}}});
             prop->addTransition(t);
             int done = 0;
             t->play(1, 0, [&] { ++done; });
             uitest::frames(30);
             EXPECT_NEAR(glow->alpha(), 0.2f, 0.05f);
             t->stop();
             EXPECT_FALSE(t->playing());
             EXPECT_FLOAT_EQ(glow->alpha(), 1.0f);
             uitest::frames(120);
             EXPECT_EQ(done, 0);
         }},
        {"LoopPlaysUntilStop",
         [] {
             auto prop = make<ui::Component>("prop");
             auto t = std::make_shared<ui::Transition>("selected");
             t->setDuration(0.5);
             t->addLabel("pass", 0.25);
             prop->addTransition(t);
             int passes = 0;
             t->setHook("pass", [&] { ++passes; });
             // A play count of -1 repeats without end, so there is no completion to report and
             // null is passed for it.
             t->play(-1, 0, nullptr);
             // The label comes due at 0.25, 0.75 and 1.25 s; the next would be at 1.75 s, which
             // stop() prevents.
             uitest::frames(90);  // 1.5 s = 3 passes
             EXPECT_EQ(passes, 3);
             EXPECT_TRUE(t->playing());
             t->stop();
             uitest::frames(90);
             EXPECT_EQ(passes, 3);
         }},
        {"FiniteTimesCompleteOnceAfterEveryPass",
         [] {
             auto prop = make<ui::Component>("prop");
             auto t = std::make_shared<ui::Transition>("t1");
             t->setDuration(0.2);
             t->addLabel("tick", 0.1);
             prop->addTransition(t);
             int ticks = 0, done = 0;
             t->setHook("tick", [&] { ++ticks; });
             // The delay is spent once, before the first pass. Ticks fall at 0.6, 0.8 and 1.0 s
             // and the last pass ends at 1.1 s, so 20 frames (0.33 s) see none and 140 frames see
             // them all.
             t->play(3, 0.5, [&] { ++done; });
             uitest::frames(20);  // still inside the delay
             EXPECT_EQ(ticks, 0);
             uitest::frames(120);
             EXPECT_EQ(ticks, 3);
             EXPECT_EQ(done, 1);
         }},
        {"PlayAgainRestartsAndDropsTheEarlierCompletion",
         [] {
             auto prop = make<ui::Component>("prop");
             auto t = std::make_shared<ui::Transition>("t1");
             t->setDuration(1);
             prop->addTransition(t);
             std::vector<int> done;
             t->play([&] { done.push_back(1); });
             uitest::frames(30);
             // The restart comes at 0.5 s, which moves the end from 1.0 to 1.5 s. At 1.25 s the
             // first play would already have completed; at 1.75 s only the second callback has
             // run.
             t->play([&] { done.push_back(2); });
             uitest::frames(45);  // 1.25 s after the first start
             EXPECT_TRUE(done.empty());
             uitest::frames(30);
             EXPECT_EQ(done, (std::vector<int>{2}));
         }},
        {"LabelNamedLikeItsTransition",
         [] {
             auto content = make<ui::Component>("Content");
             auto t = std::make_shared<ui::Transition>("gamewin");
             // Transition names and label names are looked up separately, so the same word can
             // serve for both.
             t->addLabel("gamewin", 0.3);
             content->addTransition(t);
             int wins = 0;
             content->getTransition("gamewin")->setHook("gamewin", [&] { ++wins; });
             t->play();
             uitest::frames(60);
             EXPECT_EQ(wins, 1);
         }},
        {"AutoPlayStartsWhenConstructed",
         [] {
             auto boy = make<ui::Component>("boy");
             auto t = std::make_shared<ui::Transition>("t1");
             t->setDuration(1);
             t->setAutoPlay(true, -1, 0);
             boy->addTransition(t);
             boy->addTransition(std::make_shared<ui::Transition>("t2"));
             // Starts only the transitions marked for auto-play; t2 carries no mark and stays
             // idle. With the count of -1, t1 is still running after 5 s, five times its duration.
             boy->playAutoTransitions();
             EXPECT_TRUE(t->playing());
             EXPECT_FALSE(boy->getTransition("t2")->playing());
             uitest::frames(300);
             EXPECT_TRUE(t->playing());
         }},
        {"TrackMovesAChildAndHooksSeeTheState",
         [] {
             auto content = make<ui::Component>("Content");
             auto car = make<ui::Image>("n121", 0, 0);
             content->addChild(car);
             auto t = std::make_shared<ui::Transition>("t3");
             // Position keys are a time, then x and y. At 0.55 s the straight path from 0 to 100
             // gives x = 55.
             t->addTrack({"n121", ui::TrackProperty::XY, {{0, 0, 0}, {1, 100, 50}}});
             // Visibility does not blend between keys: it switches at 0.5 s, so the car is already
             // hidden at 0.55 s.
             t->addTrack({"n121", ui::TrackProperty::Visible, {{0, 1}, {0.5, 0}}});
             t->addLabel("end", 1);
             content->addTransition(t);
             ui::Vec2 atEnd;
             // The hook must read the exact end position, so the tracks have to be applied for
             // that update before its labels fire.
             t->setHook("end", [&] { atEnd = car->position(); });
             t->play();
             uitest::frames(33);  // 0.55 s
             EXPECT_NEAR(car->x(), 55, 1);
             EXPECT_FALSE(car->visible());
             uitest::frames(40);
             EXPECT_EQ(atEnd, (ui::Vec2{100, 50}));
         }},
        {"HookThatDisposesItsOwnerStopsTheRest",
         [] {
             auto content = make<ui::Component>("Content");
             auto t = std::make_shared<ui::Transition>("t1");
             t->addLabel("a", 0.1);
             // Both labels are due in the same update, so disposing the owner in the first hook
             // must take effect before the second hook, not from the next frame on. The local
             // pointer t keeps the transition itself alive meanwhile.
             t->addLabel("b", 0.1);
             content->addTransition(t);
             std::vector<std::string> fired;
             t->setHook("a", [&] {
                 fired.push_back("a");
                 content->dispose();
             });
             t->setHook("b", [&] { fired.push_back("b"); });
             t->play();
             uitest::frames(30);
             EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
         }},
    };
}

// Every case runs under the UiTest fixture, with its row supplied by GetParam().
class PagesAndTransitions : public uitest::UiTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PagesAndTransitions, Behave) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Table, PagesAndTransitions, ::testing::ValuesIn(pageCases()),
                         [](const auto& info) { return info.param.name; });

class ButtonStates : public uitest::UiTest {};

TEST_F(ButtonStates, ButtonControllerFollowsPressAndRelease) {
    auto b = make<ui::Button>("btn", 100, 100, 80, 40);
    auto ctrl = std::make_shared<ui::Controller>("button", std::vector<std::string>{"up", "down", "over", "selectedOver"});
    b->addController(ctrl);
    b->addChild(make<ui::Graph>("bg", 0, 0, 80, 40));
    ui::root().addChild(b);
    int clicks = 0;
    b->onClick().add([&] { ++clicks; });
    ui::root().pointerDown(0, {120, 120});
    EXPECT_EQ(ctrl->selectedPage(), "down");
    // The button covers x 100 to 180 and y 100 to 140, so this point is outside while the pointer
    // is still held.
    ui::root().pointerMove(0, {400, 400});  // off the button
    EXPECT_EQ(ctrl->selectedPage(), "up");
    // The press is remembered while the pointer is away: coming back shows "down" again without a
    // new pointerDown.
    ui::root().pointerMove(0, {121, 121});
    EXPECT_EQ(ctrl->selectedPage(), "down");
    // The release lands inside the button, so the whole gesture counts as one click despite the
    // detour.
    ui::root().pointerUp(0, {121, 121});
    EXPECT_EQ(ctrl->selectedPage(), "up");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
