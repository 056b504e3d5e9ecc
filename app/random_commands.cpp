#include "random_commands.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UIQuillor/UI_UILevel.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "level/level_controller.h"
#include "level_commands.h"
#include "touch.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "ui/component.h"
#include "ui/list.h"
#include "ui/root.h"

namespace app {
namespace {

using runner::Failure;
using runner::Line;
using runner::Malformed;
using runner::Runner;

// Every object a tap at its centre would reach: shown, on the screen, not covered.
void reachable(const std::shared_ptr<ui::Object>& o, std::vector<std::shared_ptr<ui::Object>>& out) {
    // A hidden or disposed object ends the search for its whole subtree.
    if (!o || o->isDisposed() || !o->visible()) return;
    // Children are visited before the object's own touchable test, so a container that takes no
    // touches still yields the buttons inside it.
    if (auto c = std::dynamic_pointer_cast<ui::Component>(o))
        for (auto& child : c->children()) reachable(child, out);
    if (!o->touchable()) return;
    const auto p = centreOf(*o);
    if (onScreen(p) && isWithin(ui::root().hitTest(p), *o)) out.push_back(o);
}

// Runs ten frames: one after the press, one after each of eight moves and one after the release.
// From x 100 to x 180 the moves land on 110, 120 and so on to 180, so the pointer is already at
// the target when it is released.
void dragTo(Runner& r, ui::Vec2 from, ui::Vec2 to) {
    ui::root().pointerDown(0, from);
    r.runFrames(1);
    for (int i = 1; i <= 8; ++i) {
        ui::root().pointerMove(0, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
        r.runFrames(1);
    }
    ui::root().pointerUp(0, to);
    r.runFrames(1);
}

// The longest a level's own timed steps may hold its input block before a
// dialog comes (an ending page, 1 s, the dialog; a countdown's last steps).
constexpr double kWayOnWait = 30.0;

// Null unless a level controller exists with its view alive and its UI set, so callers may use
// m_UI without testing it again.
LevelController* playing() {
    auto* frame = engine::findFirst<LevelController>();
    return frame && frame->viewAlive() && frame->m_UI ? frame : nullptr;
}

// A dialog or overlay above the level view that offers a button.
bool dialogWithAWayOn(const LevelController* frame) {
    std::vector<std::shared_ptr<ui::Object>> hits;
    for (auto& c : ui::root().children()) {
        if (frame && c == frame->m_UI_LevelCurrentView) continue;
        reachable(c, hits);
    }
    // Something merely touchable (the stamina effect before the win dialog) is no way on.
    return std::any_of(hits.begin(), hits.end(), [](const auto& o) { return o->kind() == ui::Kind::Button; });
}

// The same seed, level and step count give the same choices with the same standard library, as
// long as the game itself answers alike. A level without a scene name is a failure before anything
// is played.
void randomPlay(Runner& r, const std::string& level, long steps) {
    const std::string scene = GameController::inst ? GameController::inst->getLevelScenesName(level) : "";
    if (scene.empty()) throw Failure{"expected level " + level + " in the level table, got none"};
    // Mixes both numbers so that neighbouring runs differ: seed 1 on level 7 gives 1000010, seed 2
    // on level 7 gives 2000013.
    std::mt19937_64 rng(r.options().seed * 1000003ULL + std::stoull(level));
    // Gives 0 to n - 1 inclusive. n must be at least 1, since n - 1 would wrap round at zero; the
    // callers test their lists for emptiness first.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto chance = [&](int percent) { return static_cast<int>(pick(100)) < percent; };
    enterLevel(r, level);
    for (long step = 0; step < steps; ++step) {
        if (engine::Scenes::activeName() != scene) {
            // Left (Back, Next, a way out of a dialog): give the change its time, then come back.
            r.waitSeconds(2.5);
            // The wait may itself have ended in the right scene, so the level is entered again
            // only if it did not. Either way the step is used up, which keeps the loop finite.
            if (engine::Scenes::activeName() != scene) enterLevel(r, level);
            continue;
        }
        auto* frame = playing();
        // The scene can be active while its controller or view is not ready; half a second passes
        // and the step counts.
        if (!frame) {
            r.waitSeconds(0.5);
            continue;
        }
        // Gathered anew at each step, because the last action may have opened, moved or removed
        // objects. The shared pointers keep them alive while the step runs.
        std::vector<std::shared_ptr<ui::Object>> targets;
        for (auto& c : ui::root().children()) reachable(c, targets);
        // One roll from 0 to 99 decides: below 40 a tap, then 20 in 100 a drag, 10 a pan, 20 a
        // wait, 2 a pause and 8 a blind tap. With no targets a roll of 25 drops into the drag
        // branch, which does nothing without targets either.
        const int roll = static_cast<int>(pick(100));
        if (roll < 40 && !targets.empty()) {
            tapAt(r, centreOf(*targets[pick(targets.size())]));
        } else if (roll < 60) {
            auto& pack = frame->backpack();
            std::vector<std::shared_ptr<ui::Object>> items;
            if (pack)
                for (auto& c : pack->children())
                    if (c->effectiveVisible()) items.push_back(c);
            if (!items.empty() && !targets.empty())
                dragTo(r, centreOf(*items[pick(items.size())]), centreOf(*targets[pick(targets.size())]));
        } else if (roll < 70) {
            auto& button = chance(50) ? frame->m_UI->m_BtnLeft : frame->m_UI->m_BtnRight;
            if (button && button->effectiveVisible()) tapAt(r, centreOf(*button));
        } else if (roll < 90) {
            // From 0.1 to 2.0 seconds, in tenths.
            r.waitSeconds(0.1 + static_cast<double>(pick(20)) / 10.0);
        } else if (roll < 92) {
            if (auto& pause = frame->m_UI->m_BtnPause; pause && pause->effectiveVisible()) tapAt(r, centreOf(*pause));
        } else {
            // A whole point within 1280 by 720, whatever is there: this also reaches objects whose
            // centre is covered and places that hold nothing.
            tapAt(r, {static_cast<float>(pick(1280)), static_cast<float>(pick(720))});
        }
        r.runFrames(static_cast<long>(1 + pick(10)));
    }
}

}  // namespace

void addRandomCommands(Runner& runner) {
    runner.addCommand("random", [](Runner& r, const Line& l) {
        // "random LEVEL STEPS": seeded taps on reachable objects, drags from the
        // backpack, pans, waits, pauses; whatever dialog opens is played too.
        Runner::expectArgs(l, 2);
        Runner::needLaunch(r, l);
        const std::string& level = levelNumberArg(l, 1);
        const double steps = Runner::number(l, 2);
        if (steps < 0 || steps > 100000 || steps != std::floor(steps))
            throw Malformed{"'random' takes a whole number of steps up to 100000"};
        randomPlay(r, level, static_cast<long>(steps));
    });
    runner.addCommand("expect way", [](Runner& r, const Line& l) {
        // "expect way on [MAX]": a level being played is not left under its input
        // block with nothing to press. Its own timed steps may hold the block a
        // while: frames run until the block goes or a dialog with a button comes,
        // for at most MAX s.
        if (l.args.size() != 3 && l.args.size() != 4) throw Malformed{"'expect way on' takes at most one time"};
        Runner::needLaunch(r, l);
        if (l.args[2] != "on") throw Malformed{"'expect way' takes 'on'"};
        double max = kWayOnWait;
        if (l.args.size() == 4) {
            max = Runner::number(l, 3);
            if (max < 0 || max > 3600) throw Malformed{"'expect way on' waits 0..3600 s"};
        }
        auto wayOn = [] {
            auto* frame = playing();
            return !frame || !frame->m_block || !frame->m_block->visible() || dialogWithAWayOn(frame);
        };
        const long frames = std::lround(max / Runner::kFrame);
        for (long i = 0; !wayOn(); ++i) {
            if (i >= frames) {
                std::ostringstream within;
                within << max;
                throw Failure{"expected a way on within " + within.str() + " s, got " + engine::Scenes::activeName() +
                              " under its input block with nothing to press"};
            }
            r.runFrames(1);
        }
    });
    runner.addCommand("expect store", [](Runner& r, const Line& l) {
        // "expect store valid": the written store reads back whole: an object of
        // numbers and texts, its maps JSON objects of whole numbers, stamina in range.
        Runner::expectArgs(l, 2);
        Runner::needLaunch(r, l);
        if (l.args[2] != "valid") throw Malformed{"'expect store' takes 'valid'"};
        engine::Preferences::sync();
        std::ifstream in(r.prefsFile(), std::ios::binary);
        if (!in) throw Failure{"expected a store at " + r.prefsFile().string() + ", got none"};
        std::stringstream ss;
        ss << in.rdbuf();
        auto store = nlohmann::json::parse(ss.str(), nullptr, false);
        if (!store.is_object()) throw Failure{"expected the store to be a JSON object, got something else"};
        for (auto& [key, value] : store.items())
            if (!value.is_number_integer() && !value.is_string())
                throw Failure{"expected " + key + " to be a number or a text, got " + value.dump()};
        for (const char* key : {"AchievementsState", "AchievementsIsNew", "LevelsState", "LevelTipsState"}) {
            if (!store.contains(key)) continue;
            if (!store[key].is_string()) throw Failure{std::string("expected ") + key + " to be a text"};
            auto map = nlohmann::json::parse(store[key].get<std::string>(), nullptr, false);
            if (!map.is_object()) throw Failure{std::string("expected ") + key + " to hold a JSON object"};
            for (auto& [k, v] : map.items())
                if (!v.is_number_integer())
                    throw Failure{std::string("expected ") + key + "/" + k + " to be a whole number, got " + v.dump()};
        }
        if (store.contains("TiLiNum")) {
            const auto& t = store["TiLiNum"];
            if (!t.is_number_integer() || t.get<long long>() < 0 || t.get<long long>() > DataController::kMaxTiLi)
                throw Failure{"expected stamina within 0.." + std::to_string(DataController::kMaxTiLi) + ", got " +
                              t.dump()};
        }
    });
}

}  // namespace app
