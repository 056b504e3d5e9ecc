/*
 * Adds the script commands that enter a level, move about in it by touch, and check its backpack,
 * transitions, messages and block. enterLevel leaves a level being played, asks for the new scene
 * and runs frames until that scene has started. 'pan' and 'show' share one helper that taps the
 * level's own pan button and lets the content come to rest, so a target's position is measured on
 * a still view. Commands that need the level's controller get it through frameOf, which throws
 * Failure when no level is being played; badly written arguments throw Malformed.
 */
#include "level_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "UIQuillor/UI_UILevel.h"
#include "ending_commands.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "level/level_controller.h"
#include "runner/ui_commands.h"
#include "touch.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/root.h"
#include "ui/text.h"
#include "ui/transition.h"

namespace app {
namespace {

using runner::Failure;
using runner::Line;
using runner::Malformed;
using runner::Runner;

// Gives the controller only when its view is alive and its UI is set, so callers can use m_UI
// without testing it.
LevelController& frameOf(const Line& l) {
    auto* frame = engine::findFirst<LevelController>();
    if (!frame || !frame->viewAlive() || !frame->m_UI) {
        // An expect command is named by its first two words, such as 'expect blocked', any other
        // by its first, such as 'pan'.
        const std::string command = l.args[0] == "expect" && l.args.size() > 1 ? "expect " + l.args[1] : l.args[0];
        throw Failure{"'" + command + "' needs a level being played, got none"};
    }
    return *frame;
}

// Throws instead of returning null, so callers can use the result directly.
std::shared_ptr<ui::Object> need(const std::string& path) {
    auto o = runner::findPath(path);
    if (!o) throw Failure{"expected an object at " + path + ", got none"};
    return o;
}

// The content's move of the current pan has ended (its xy gear value reached).
bool panSettled(const LevelController& frame) {
    auto& content = frame.m_Content;
    const auto* gear = content ? content->xyGear() : nullptr;
    // With nothing to compare against, here or for a page without a stored value, the content
    // counts as settled; otherwise pan() would run all its frames for nothing.
    if (!gear || !frame.m_sceneChange) return true;
    auto it = gear->values.find(frame.m_sceneChange->selectedIndex());
    if (it == gear->values.end()) return true;
    // The tolerance absorbs float rounding: -1279.995 against a goal of -1280 is settled, -1279.9
    // is not.
    return std::abs(content->x() - it->second.x) < 0.01f && std::abs(content->y() - it->second.y) < 0.01f;
}

// A tap on a pan button where a finger would touch it, then frames until the move ends.
void pan(Runner& r, const Line& l, const std::string& direction) {
    auto& frame = frameOf(l);
    auto button = direction == "left" ? frame.m_UI->m_BtnLeft : frame.m_UI->m_BtnRight;
    const std::string name = direction == "left" ? "BtnLeft" : "BtnRight";
    // A hidden button means there is no pan in that direction now, which the script should hear as
    // a failure.
    if (!button->effectiveVisible()) throw Failure{"expected " + name + " shown for a pan " + direction + ", got it hidden"};
    const ui::Vec2 p = centreOf(*button);
    // The tap goes to whatever lies on top at that point, so a cover is found and named here
    // instead of the tap landing on the wrong object.
    auto* hit = ui::root().hitTest(p);
    if (!isWithin(hit, *button))
        throw Failure{"expected " + name + " to take the tap, got it covered by " +
                      (hit ? (hit->name().empty() ? hit->packageItemName() : hit->name()) : std::string("nothing"))};
    tapAt(r, p);
    // Runs at most 600 frames. Running out of them is no failure here.
    for (int i = 0; i < 600 && !panSettled(frame); ++i) r.runFrames(1);
}

// For 'expect playing PATH NAME' and its stopped twin: args[2] is the object's path and args[3]
// the transition's name. An object that is not a component fails the same way as one without that
// transition.
std::shared_ptr<ui::Transition> transitionOf(const Line& l) {
    Runner::expectArgs(l, 3);
    auto o = need(l.args[2]);
    auto* c = dynamic_cast<ui::Component*>(o.get());
    auto t = c ? c->getTransition(l.args[3]) : nullptr;
    if (!t) throw Failure{"expected a transition " + l.args[3] + " on " + l.args[2] + ", got none"};
    return t;
}

std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) return "(empty)";
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : " ") + n;
    return s;
}

}  // namespace

// Accepts digits only, so "-1" and "3a" are refused as malformed. The number stays text because
// the game's controller looks levels up by string.
const std::string& levelNumberArg(const Line& l, std::size_t i) {
    const std::string& n = Runner::arg(l, i);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
        throw Malformed{"'" + l.args[0] + "' takes a level number, got '" + n + "'"};
    return n;
}

void enterLevel(Runner& r, const std::string& n) {
    auto* game = GameController::inst;
    if (!game) throw Failure{"'level' needs the game's controller, got none"};
    const std::string scene = game->getLevelScenesName(n);
    // An unknown level fails here, before the level being played is disposed of and before the
    // stamina is noted.
    if (scene.empty()) throw Failure{"expected level " + n + " in the level table, got none"};
    // A level being played is left as its pause dialog leaves it: its view goes first.
    if (auto* frame = engine::findFirst<LevelController>(); frame && frame->DisposeCurrentLevel)
        frame->DisposeCurrentLevel();
    noteLevelEntry();
    game->ChangeSceneToLevel(n);
    // Allows 600 frames for the scene to become active and its controller to start.
    for (int i = 0; i < 60 * 10; ++i) {
        r.runFrames(1);
        if (engine::Scenes::activeName() != scene) continue;
        auto* frame = engine::findFirst<LevelController>();
        // A scene with no level controller counts as entered as soon as it is active; otherwise
        // the commands that follow have to wait for a started one.
        if (!frame || frame->isStarted()) return;
    }
    throw Failure{"expected scene " + scene + " to start, got " + engine::Scenes::activeName()};
}

void addLevelCommands(Runner& runner) {
    runner.addCommand("level", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 1);
        Runner::needLaunch(r, l);
        enterLevel(r, levelNumberArg(l, 1));
    });
    runner.addCommand("pan", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 1);
        Runner::needLaunch(r, l);
        if (l.args[1] != "left" && l.args[1] != "right") throw Malformed{"'pan' takes left or right, got '" + l.args[1] + "'"};
        pan(r, l, l.args[1]);
    });
    runner.addCommand("show", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 1);
        Runner::needLaunch(r, l);
        auto o = need(l.args[1]);
        for (int pans = 0; pans < 3; ++pans) {
            // Measured anew in each round, since the pan before it has moved the content.
            const ui::Vec2 p = centreOf(*o);
            if (onScreen(p)) return;
            // Pans go left and right only, so no number of them helps a target whose centre is too
            // high or too low.
            if (p.y < 0 || p.y >= ui::root().height())
                throw Failure{"expected a pan to bring " + l.args[1] + " on the screen, but it is above or below it"};
            // A centre at x -200 asks for a pan to the left; one at 1500 on a root 1280 wide asks
            // for one to the right.
            pan(r, l, p.x < 0 ? "left" : "right");
        }
        throw Failure{"expected a pan to bring " + l.args[1] + " on the screen, got none that does"};
    });
    runner.addCommand("hover", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 1);
        Runner::needLaunch(r, l);
        if (!ui::root().touchDown()) throw Failure{"'hover' needs a held touch ('drag FROM TO hold'), got none"};
        const ui::Vec2 a = ui::root().touchPosition(0);
        const ui::Vec2 b = centreOf(*need(l.args[1]));
        if (!onScreen(b)) throw Failure{"expected " + l.args[1] + " on the screen for a hover, got it off the screen"};
        constexpr int kSteps = 12;
        // Each step gets a frame of its own, so the game sees the pointer on its way and not just
        // at the end. From x 100 to 220 the steps are 110, 120 and so on; the twelfth has t = 1
        // and ends on the target. The touch stays held afterwards.
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            ui::root().pointerMove(0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            r.runFrames(1);
        }
    });
    runner.addCommand("expect backpack", [](Runner&, const Line& l) {
        auto& frame = frameOf(l);
        // The names start after the two command words; with none given, the backpack has to be
        // empty.
        std::vector<std::string> want(l.args.begin() + 2, l.args.end());
        std::vector<std::string> got;
        // A hidden item gets a "?" after its name, so a script has to write key? to expect a
        // hidden key. The order of the items counts too.
        for (auto& c : frame.backpack()->children()) got.push_back(c->name() + (c->visible() ? "" : "?"));
        if (got != want) throw Failure{"expected backpack " + joined(want) + ", got " + joined(got)};
    });
    runner.addCommand("expect playing", [](Runner&, const Line& l) {
        if (!transitionOf(l)->playing())
            throw Failure{"expected " + l.args[3] + " playing on " + l.args[2] + ", got it stopped"};
    });
    runner.addCommand("expect stopped", [](Runner&, const Line& l) {
        if (transitionOf(l)->playing())
            throw Failure{"expected " + l.args[3] + " stopped on " + l.args[2] + ", got it playing"};
    });
    runner.addCommand("expect message", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 2);
        Runner::needLaunch(r, l);
        // The script gives a key of the texts table, not the message itself. A key without text is
        // the script's mistake, so it is Malformed and not a failed check.
        const std::string want = DataController::inst ? DataController::inst->getLocalValue(l.args[2]) : std::string{};
        if (want.empty()) throw Malformed{"the texts table has no text for '" + l.args[2] + "'"};
        std::shared_ptr<ui::Component> dialog;
        // The loop does not stop at the first match, so with several dialogs open the one drawn
        // last, on top, is checked.
        for (auto& c : ui::root().childrenInDrawOrder()) {
            const auto& item = c->packageItemName();
            if (item == "UIYes" || item == "UIYesNo" || item == "UIYesNo2")
                dialog = std::dynamic_pointer_cast<ui::Component>(c);
        }
        if (!dialog) throw Failure{"expected a message showing \"" + want + "\", got none"};
        auto text = dialog->getChildAs<ui::TextField>("lblContent");
        // A dialog without the text field gives an empty string, which never matches because the
        // wanted text is not empty.
        const std::string got = text ? text->text() : std::string{};
        if (got != want) throw Failure{"expected the message \"" + want + "\", got \"" + got + "\""};
    });
    runner.addCommand("expect blocked", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 1);
        if (!frameOf(l).m_block->visible()) throw Failure{"expected the level blocked, got it open"};
    });
    runner.addCommand("expect unblocked", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 1);
        if (frameOf(l).m_block->visible()) throw Failure{"expected the level open, got it blocked"};
    });
}

}  // namespace app
