/*
 * Adds the scenario commands for playing a level and the layout check that goes through the
 * levels. Each handler checks its arguments before indexing them, finds the live LevelController
 * or an object by path, then either drives the UI root frame by frame or compares what it shows
 * with the line. Malformed is thrown for a line or data that cannot be used, and Failure when the
 * game is not in the expected state. No level state is kept between commands: the controller is
 * looked up again for each one, since entering a level replaces it.
 */
#include "level_commands.h"

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "UIQuillor/UI_UILevel.h"
#include "desktop/render.h"
#include "ending_commands.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "level/level_controller.h"
#include "runner/ui_commands.h"
#include "touch.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "ui/button.h"
#include "ui/draw.h"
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

// Having a controller is not enough: its view must be alive and its UI set, so callers may use
// m_UI without testing it.
LevelController& frameOf(const Line& l) {
    auto* frame = engine::findFirst<LevelController>();
    if (!frame || !frame->viewAlive() || !frame->m_UI) {
        // The message names both words of an expectation, so a line starting "expect blocked" is
        // reported as 'expect blocked', while "pan left" is reported as 'pan'.
        const std::string command = l.args[0] == "expect" && l.args.size() > 1 ? "expect " + l.args[1] : l.args[0];
        throw Failure{"'" + command + "' needs a level being played, got none"};
    }
    return *frame;
}

// Turns a missing object into a Failure naming the path, so callers can dereference the result
// without a null test.
std::shared_ptr<ui::Object> need(const std::string& path) {
    auto o = runner::findPath(path);
    if (!o) throw Failure{"expected an object at " + path + ", got none"};
    return o;
}

// The content's move of the current pan has ended (its xy gear value reached).
bool panSettled(const LevelController& frame) {
    // The gear holds one target position per page of the scene-change controller. Without a gear,
    // a controller or an entry for the selected page there is no move to wait for, which counts as
    // settled.
    auto& content = frame.m_Content;
    const auto* gear = content ? content->xyGear() : nullptr;
    if (!gear || !frame.m_sceneChange) return true;
    auto it = gear->values.find(frame.m_sceneChange->selectedIndex());
    if (it == gear->values.end()) return true;
    // Positions are floats, so they are compared within 0.01 on both axes: with a target x of
    // -1280, -1279.995 has arrived and -1279.5 is still moving.
    return std::abs(content->x() - it->second.x) < 0.01f && std::abs(content->y() - it->second.y) < 0.01f;
}

// A tap on a pan button where a finger would touch it, then frames until the move ends.
void pan(Runner& r, const Line& l, const std::string& direction) {
    auto& frame = frameOf(l);
    auto button = direction == "left" ? frame.m_UI->m_BtnLeft : frame.m_UI->m_BtnRight;
    const std::string name = direction == "left" ? "BtnLeft" : "BtnRight";
    // A hidden or covered button fails here instead of being tapped, because the scenario must be
    // able to do only what a player could do.
    if (!button->effectiveVisible()) throw Failure{"expected " + name + " shown for a pan " + direction + ", got it hidden"};
    const ui::Vec2 p = centreOf(*button);
    // The hit object may be null when nothing takes the touch; the failure message then says
    // "nothing".
    auto* hit = ui::root().hitTest(p);
    if (!isWithin(hit, *button))
        throw Failure{"expected " + name + " to take the tap, got it covered by " +
                      (hit ? (hit->name().empty() ? hit->packageItemName() : hit->name()) : std::string("nothing"))};
    tapAt(r, p);
    // Stops at the first settled frame. The bound of 600 frames keeps a move that does not end
    // from hanging the run; reaching it is no failure here, so `show` measures the object's
    // position again after a pan.
    for (int i = 0; i < 600 && !panSettled(frame); ++i) r.runFrames(1);
}

// Shared by `expect playing` and `expect stopped`, whose lines read PATH then TRANSITION (args 2
// and 3). An object that is not a component has no transitions and fails with the same message as
// an unknown name.
std::shared_ptr<ui::Transition> transitionOf(const Line& l) {
    Runner::expectArgs(l, 3);
    auto o = need(l.args[2]);
    auto* c = dynamic_cast<ui::Component*>(o.get());
    auto t = c ? c->getTransition(l.args[3]) : nullptr;
    if (!t) throw Failure{"expected a transition " + l.args[3] + " on " + l.args[2] + ", got none"};
    return t;
}

// An empty list is written "(empty)" so that a failure message never ends in a blank.
std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) return "(empty)";
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : " ") + n;
    return s;
}

}  // namespace

const std::string& levelNumberArg(const Line& l, std::size_t i) {
    const std::string& n = Runner::arg(l, i);
    // The empty test is needed on its own, because find_first_not_of also gives npos for an empty
    // string. "12" passes; "-1" and "12a" do not.
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
        throw Malformed{"'" + l.args[0] + "' takes a level number, got '" + n + "'"};
    return n;
}

// Looks the scene up before touching the current level, so an unknown number fails with the game
// left as it was. The old level is then disposed, the entry noted and the change requested, in
// that order, and frames run until the new scene is ready.
void enterLevel(Runner& r, const std::string& n) {
    auto* game = GameController::inst;
    if (!game) throw Failure{"'level' needs the game's controller, got none"};
    const std::string scene = game->getLevelScenesName(n);
    if (scene.empty()) throw Failure{"expected level " + n + " in the level table, got none"};
    // A level being played is left as its pause dialog leaves it: its view goes first.
    if (auto* frame = engine::findFirst<LevelController>(); frame && frame->DisposeCurrentLevel)
        frame->DisposeCurrentLevel();
    noteLevelEntry();
    game->ChangeSceneToLevel(n);
    // Up to 600 frames are given for the change. The scene must be the active one and its
    // controller started; a scene without a LevelController is ready as soon as it is active.
    for (int i = 0; i < 60 * 10; ++i) {
        r.runFrames(1);
        if (engine::Scenes::activeName() != scene) continue;
        auto* frame = engine::findFirst<LevelController>();
        if (!frame || frame->isStarted()) return;
    }
    throw Failure{"expected scene " + scene + " to start, got " + engine::Scenes::activeName()};
}

// An object's box on the root, upright.
ui::Rect rootBox(const ui::Object& o) {
    // All four corners are mapped because rotation or scaling can move any of them to an edge: a
    // 10 by 20 object turned a quarter gives a 20 by 10 box.
    const ui::Vec2 c[4] = {o.localToRoot({0, 0}), o.localToRoot({o.width(), 0}), o.localToRoot({0, o.height()}),
                           o.localToRoot({o.width(), o.height()})};
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Built from the object upwards, stopping before the parentless top, whose name is left out.
// Nameless objects go by their package item name, so an unnamed Door inside view, holding knob,
// gives "view/Door/knob".
std::string pathOf(const ui::Object& o) {
    std::string path;
    for (const ui::Object* p = &o; p && p->parent(); p = p->parent())
        path = (p->name().empty() ? p->packageItemName() : p->name()) + (path.empty() ? "" : "/" + path);
    return path;
}

// One untouchable or undisplayed ancestor is enough to keep touches from the object, so the whole
// parent chain is tested.
bool reachable(const ui::Object& o) {
    for (const ui::Object* p = &o; p; p = p->parent())
        if (!p->touchable() || !p->displayed()) return false;
    return true;
}

// Content the player taps or drops on that a HUD control (the top strip, the
// arrows, the backpack band) covers on the screen as it stands.
std::vector<std::string> hudCovers(const LevelController& frame) {
    std::vector<std::string> out;
    std::vector<std::pair<std::string, ui::Rect>> hud;
    const ui::Rect screen{0, 0, ui::root().width(), ui::root().height()};
    // Children at least as large as the screen in both directions are left out, since such a layer
    // would count as covering everything.
    for (auto& c : frame.m_UI->children())
        if (c && c->effectiveVisible() && (c->width() < screen.width || c->height() < screen.height))
            hud.emplace_back(c->name(), rootBox(*c));
    auto overlap = [](const ui::Rect& a, const ui::Rect& b) {
        const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        // Overlaps of up to 3 units in either direction are ignored: boxes spanning x 0 to 100 and
        // 98 to 200 share only 2 and do not count.
        return w > 3 && h > 3;
    };
    ui::walkDrawOrder(*frame.m_Content, [&](ui::Object& o, int) {
        if (!o.displayed()) return false;
        // Only objects with a click handler or a drop listener matter; scenery may lie under the
        // HUD.
        const bool used = !o.onClick().empty() || o.hasEventListeners(ui::events::drop);
        if (!used || !reachable(o)) return true;
        const ui::Rect box = rootBox(o);
        if (!overlap(box, screen)) return true;
        for (auto& [name, h] : hud)
            if (overlap(box, h)) out.push_back(name + " covers " + pathOf(o) + ", which the player taps or drops on");
        return true;
    });
    return out;
}

void checkLevelLayouts(Runner& r, const Line& l, const std::string& pendingList) {
    std::ifstream in(pendingList);
    if (!in) throw Malformed{"cannot read the pending list " + pendingList};
    std::set<std::string> pending;
    for (std::string line; std::getline(in, line);) {
        // Comments and blanks are cut before the empty test, so "  Park  # later" is stored as
        // "Park" and a line holding only a comment adds nothing.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::erase_if(line, [](char c) { return c == ' ' || c == '\r' || c == '\t'; });
        if (!line.empty()) pending.insert(line);
    }
    auto* game = GameController::inst;
    if (!game) throw Failure{"'expect layout clean levels' needs the game's controller, got none"};
    std::vector<std::string> problems;
    // Levels are counted from 1 until the table has no scene for a number, so the numbering must
    // have no gaps.
    for (int n = 1;; ++n) {
        const std::string scene = game->getLevelScenesName(std::to_string(n));
        if (scene.empty()) break;
        // The level name is what follows the first underscore: "Level_Park" gives "Park". Without
        // an underscore, npos + 1 wraps to 0 and the whole scene name is used.
        const std::string name = scene.substr(scene.find('_') + 1);
        if (pending.count(name)) continue;
        enterLevel(r, std::to_string(n));
        r.runFrames(60);  // the level's opening steps, under its input block
        auto& frame = frameOf(l);
        // Problems are collected, not thrown, so one run reports them for all the levels it
        // checks.
        auto note = [&](const std::string& where) {
            auto found = desktop::screenLayoutProblems();
            for (auto& p : hudCovers(frame)) found.push_back(p);
            for (auto& p : found) problems.push_back("level " + std::to_string(n) + " " + name + ", " + where + ": " + p);
        };
        // Left, middle and right, with the arrows a pan there leaves; set
        // directly, since a pan can be part of a level's story.
        static const char* kThirds[] = {"left third", "middle third", "right third"};
        const int start = frame.m_sceneChange->selectedIndex();
        for (int third = 0; third < 3; ++third) {
            frame.m_sceneChange->setInitialIndex(third);
            // The first third has only the right arrow, the middle one both and the last only the
            // left.
            frame.leftButtonVisiable(third > 0);
            frame.rightButtonVisiable(third < 2);
            note(kThirds[third]);
            auto content = frame.m_Content;
            // Controllers are varied one at a time with the others on their own page, not in every
            // combination. Two controllers of 3 and 2 pages take 1 + 2 + 1 = 4 looks in each
            // third, so 12 for the level.
            for (int c = 0; content && c < content->numControllers(); ++c) {
                auto ctl = content->controllerAt(c);
                const int shown = ctl->selectedIndex();
                // Each page as it stands when shown, without its actions (no story runs).
                for (int page = 0; page < ctl->pageCount(); ++page) {
                    // The page already shown was covered by the look at the third itself.
                    if (page == shown) continue;
                    ctl->setInitialIndex(page);
                    note(std::string(kThirds[third]) + ", " + ctl->name() + "=" + std::to_string(page));
                }
                // Put back before the next controller is varied, or its looks would be taken with
                // this one on its last page.
                ctl->setInitialIndex(shown);
            }
        }
        frame.m_sceneChange->setInitialIndex(start);
        frame.leftButtonVisiable(start > 0);
        frame.rightButtonVisiable(start < 2);
    }
    if (problems.empty()) return;
    std::string all;
    for (auto& p : problems) all += "\n  " + p;
    throw Failure{"expected clean layouts in every level, got " + std::to_string(problems.size()) + " problem(s):" + all};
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
        // The position is tested before each pan, so an object already on the screen needs none,
        // and one that takes two pans is found on the third pass.
        for (int pans = 0; pans < 3; ++pans) {
            const ui::Vec2 p = centreOf(*o);
            if (onScreen(p)) return;
            // Pans only move the content sideways, so a centre above or below the screen fails at
            // once.
            if (p.y < 0 || p.y >= ui::root().height())
                throw Failure{"expected a pan to bring " + l.args[1] + " on the screen, but it is above or below it"};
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
        // The held touch moves in twelve equal steps, one a frame, and is not released: from x 100
        // to 340 it goes through 120, 140 and so on, ending exactly on the target's centre.
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            ui::root().pointerMove(0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            r.runFrames(1);
        }
    });
    runner.addCommand("expect backpack", [](Runner&, const Line& l) {
        auto& frame = frameOf(l);
        // The names after "expect backpack" are compared in order and in full; a hidden item is
        // written with a trailing "?", and no names at all means an empty backpack.
        std::vector<std::string> want(l.args.begin() + 2, l.args.end());
        std::vector<std::string> got;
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
        const std::string want = DataController::inst ? DataController::inst->getLocalValue(l.args[2]) : std::string{};
        if (want.empty()) throw Malformed{"the texts table has no text for '" + l.args[2] + "'"};
        std::shared_ptr<ui::Component> dialog;
        // The loop runs on in draw order without stopping at a match, so the dialog drawn last, on
        // top of the others, is the one read.
        for (auto& c : ui::root().childrenInDrawOrder()) {
            const auto& item = c->packageItemName();
            if (item == "UIYes" || item == "UIYesNo" || item == "UIYesNo2")
                dialog = std::dynamic_pointer_cast<ui::Component>(c);
        }
        if (!dialog) throw Failure{"expected a message showing \"" + want + "\", got none"};
        // A dialog without this field reads as an empty text, which cannot match because an empty
        // wanted text was refused above.
        auto text = dialog->getChildAs<ui::TextField>("lblContent");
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
