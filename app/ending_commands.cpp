/*
 * Adds scenario commands that wait for a level's ending, check which dialog it opened and what it
 * stored, and leave the level through the dialog's Back button. A failed expectation is thrown as
 * runner::Failure and a badly written line as runner::Malformed. noteLevelEntry has to run before
 * a win grants its stamina, because 'expect recorded' compares against the value it took. 'expect
 * recorded' and 'leave' both need the ending dialog still open, so the first must come before the
 * second. Keys that pass 'expect recorded' gather in a list shared through recordedEndings until
 * clearRecordedEndings empties it.
 */
#include "ending_commands.h"

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/object.h"
#include "level/level_controller.h"
#include "runner/ui_commands.h"
#include "touch.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/prefs.h"
#include "shell/tables.h"
#include "ui/component.h"
#include "ui/controller.h"
#include "ui/root.h"

namespace app {
namespace {

constexpr double kDefaultEndingWait = 10.0;

// Stream output drops trailing zeros, so a message says "10 s" where std::to_string would give
// "10.000000 s".
std::string seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

// Looks only at the root's direct children. Disposed ones are skipped, so a closed dialog still in
// the list does not count as open.
bool onRoot(const char* item) {
    for (auto& c : ui::root().children())
        if (!c->isDisposed() && c->packageItemName() == item) return true;
    return false;
}

// With both dialogs open the result matches none of the words 'expect dialog' accepts, so that
// state fails there, and in 'expect recorded' and 'leave' too.
std::string dialogOnRoot() {
    const bool win = onRoot("UIWin"), lose = onRoot("UILose");
    if (win && lose) return "both win and lose";
    if (win) return "win";
    if (lose) return "lose";
    return "none";
}

constexpr int kWinGain = 5;
// After Back: the loading overlay, the main menu 2 s later, and a while of it.
constexpr double kQuietFor = 5.0;

// Empty until a level entry is noted and again after clearRecordedEndings; the stamina check is
// skipped while it is.
std::optional<int> staminaAtEntry;
std::vector<std::string> recorded;

// What the store holds of one level's endings: "<map>/<key>" -> value.
std::map<std::string, std::string> endingEntries(const std::string& levelKey) {
    std::map<std::string, std::string> out;
    // The underscore ends the level's key: without it, a key of "1" would also match entries
    // beginning "10_".
    const std::string prefix = levelKey + "_";
    for (const char* map : {"AchievementsState", "AchievementsIsNew", "LevelTipsState"}) {
        // A map that does not read as an object adds no entries and is not an error.
        auto j = DataController::readMap(map);
        if (!j.is_object()) continue;
        // Values are kept as JSON text, so a change of type, such as 1 to "1", also shows as a
        // difference.
        for (auto& [k, v] : j.items())
            if (k.rfind(prefix, 0) == 0) out[std::string(map) + "/" + k] = v.dump();
    }
    return out;
}

// Every page controller below an object, with the page it shows.
void collectPages(const std::shared_ptr<ui::Object>& o,
                  std::vector<std::pair<std::weak_ptr<ui::Controller>, int>>& out) {
    // Walks the tree depth first and holds the controllers weakly, so the snapshot does not keep a
    // level's view alive after it is left.
    if (!o || o->isDisposed()) return;
    if (auto c = std::dynamic_pointer_cast<ui::Component>(o)) {
        for (int i = 0; i < c->numControllers(); ++i)
            if (auto ctl = c->controllerAt(i)) out.emplace_back(ctl, ctl->selectedIndex());
        for (auto& child : c->children()) collectPages(child, out);
    }
}

std::string fmtStamina(int n) { return std::to_string(n); }

}  // namespace

void noteLevelEntry() { staminaAtEntry = Prefs::TiLiNum(); }

// Refers to the live list: later commands add to it and clearRecordedEndings empties it.
const std::vector<std::string>& recordedEndings() { return recorded; }
void clearRecordedEndings() {
    recorded.clear();
    staminaAtEntry.reset();
}

void addEndingCommands(runner::Runner& r) {
    r.addCommand("wait ending", [](runner::Runner& run, const runner::Line& l) {
        // The arguments include the command's own two words, so "wait ending 5" has three and the
        // time is at index 2.
        if (l.args.size() > 3) throw runner::Malformed{"'wait ending' takes at most one time"};
        runner::Runner::needLaunch(run, l);
        double max = kDefaultEndingWait;
        if (l.args.size() == 3) {
            max = runner::Runner::number(l, 2);
            if (max < 0) throw runner::Malformed{"cannot wait a negative time"};
            if (max > 3600) throw runner::Malformed{"cannot wait that long"};
        }
        const long frames = std::lround(max / runner::Runner::kFrame);
        // The hook count is tested before the limit, so an ending that comes in the last allowed
        // frame still passes. With a time of 0 no frame runs, and only an ending already reached
        // is accepted.
        for (long i = 0; LevelController::lastVisit().hooks == 0; ++i) {
            if (i >= frames) throw runner::Failure{"expected an ending within " + seconds(max) + " s, got none"};
            run.runFrames(1);
        }
    });
    r.addCommand("expect ending", [](runner::Runner& run, const runner::Line& l) {
        runner::Runner::expectArgs(l, 2);
        runner::Runner::needLaunch(run, l);
        const double want = runner::Runner::number(l, 2);
        const auto& visit = LevelController::lastVisit();
        // A second hook in the same visit fails as well as none.
        if (visit.hooks != 1)
            throw runner::Failure{"expected one ending hook in this level visit, got " + std::to_string(visit.hooks)};
        // The controller's current index takes precedence; the one kept with the visit serves when
        // no controller exists.
        const int id = GameController::inst ? GameController::inst->currentAchievementIndex : visit.achievementIndex;
        if (id != want) throw runner::Failure{"expected ending " + l.args[2] + ", got " + std::to_string(id)};
    });
    r.addCommand("expect noending", [](runner::Runner& run, const runner::Line& l) {
        runner::Runner::expectArgs(l, 1);
        runner::Runner::needLaunch(run, l);
        const int hooks = LevelController::lastVisit().hooks;
        if (hooks != 0) throw runner::Failure{"expected no ending, got " + std::to_string(hooks) + " ending hook(s)"};
    });
    r.addCommand("expect dialog", [](runner::Runner& run, const runner::Line& l) {
        runner::Runner::expectArgs(l, 2);
        runner::Runner::needLaunch(run, l);
        const std::string& want = l.args[2];
        if (want != "win" && want != "lose" && want != "none")
            throw runner::Malformed{"'expect dialog' takes win, lose or none"};
        const std::string got = dialogOnRoot();
        if (got != want) throw runner::Failure{"expected dialog " + want + ", got " + got};
    });
    r.addCommand("expect recorded", [](runner::Runner& run, const runner::Line& l) {
        // The open ending dialog's ending is stored as reached, with its new mark;
        // after a win the next level is open and the win's stamina was granted.
        runner::Runner::expectArgs(l, 1);
        runner::Runner::needLaunch(run, l);
        const std::string dialog = dialogOnRoot();
        if (dialog != "win" && dialog != "lose") throw runner::Failure{"expected an ending dialog, got " + dialog};
        auto* game = GameController::inst;
        auto* data = DataController::inst;
        if (!game || !data) throw runner::Failure{"expected the game's controllers, got none"};
        const std::string level = shell::levelKeyOfScene(engine::Scenes::activeName());
        const std::string key = shell::achievementKey(level, game->currentAchievementIndex);
        if (!data->getAchievementsState(key)) throw runner::Failure{"expected " + key + " stored as reached, got not"};
        // A win must leave the mark at 1, a loss at -1.
        const int mark = data->getAchievementsIsNew(key), wantMark = dialog == "win" ? 1 : -1;
        if (mark != wantMark)
            throw runner::Failure{"expected the new mark of " + key + " to be " + std::to_string(wantMark) + ", got " +
                                  std::to_string(mark)};
        if (dialog == "win") {
            const int n = game->getCurrentLevelIndex();
            // Level 40 has no next level to open, so the check stops at 39.
            if (n < 40 && data->getLevelState(n + 1) != 1)
                throw runner::Failure{"expected level " + std::to_string(n + 1) + " open after the win, got state " +
                                      std::to_string(data->getLevelState(n + 1))};
            if (staminaAtEntry) {
                // Entering with 3 must give 8 after a win, unless kMaxTiLi is lower, in which case
                // the cap is expected.
                const int want = std::min(*staminaAtEntry + kWinGain, DataController::kMaxTiLi), got = Prefs::TiLiNum();
                if (got != want)
                    throw runner::Failure{"expected stamina " + fmtStamina(want) + " after the win, got " +
                                          fmtStamina(got)};
            }
        }
        // Reached only when every check above has passed. Repeated checks of one ending add its
        // key again.
        recorded.push_back(key);
    });
    r.addCommand("leave", [](runner::Runner& run, const runner::Line& l) {
        // Back on the ending dialog, as a player taps it; then nothing of the level
        // may act: no sound, no log line naming it, no page change in its view, no
        // write of its endings.
        runner::Runner::expectArgs(l, 0);
        runner::Runner::needLaunch(run, l);
        const std::string dialog = dialogOnRoot();
        if (dialog != "win" && dialog != "lose") throw runner::Failure{"expected an ending dialog, got " + dialog};
        const std::string scene = engine::Scenes::activeName();
        const std::string level = shell::levelKeyOfScene(scene);
        const std::string script = "Level" + level;
        // The button inside the open dialog is preferred; any other btnBack is only a fallback.
        auto back = runner::findPath(std::string("**/") + (dialog == "win" ? "UIWin" : "UILose") + "/btnBack");
        if (!back) back = runner::findPath("**/btnBack");
        if (!back) throw runner::Failure{"expected the dialog's btnBack, got none"};
        // Pages are noted before the tap, so a change caused by the tap itself is caught too.
        // Without a living view the list stays empty.
        std::vector<std::pair<std::weak_ptr<ui::Controller>, int>> pages;
        if (auto* frame = engine::findFirst<LevelController>(); frame && frame->viewAlive())
            collectPages(frame->m_UI_LevelCurrentView, pages);
        tapAt(run, centreOf(*back));
        // The level's scene may still be active just after the tap; only a third scene is wrong
        // here. The main menu is required once the quiet time has run.
        if (engine::Scenes::activeName() != scene && engine::Scenes::activeName() != "Main")
            throw runner::Failure{"expected Back to lead to the main menu, got " + engine::Scenes::activeName()};
        // The store, sound and log baselines are taken after the tap, so whatever the tap itself
        // wrote, played or logged is not held against the level.
        const auto entries = endingEntries(level);
        engine::Audio::clearPlayed();
        const std::size_t logMark = engine::Log::history().size();
        const long frames = std::lround(kQuietFor / runner::Runner::kFrame);
        for (long i = 0; i < frames; ++i) {
            run.runFrames(1);
            // A controller destroyed with the view no longer locks and is passed over.
            for (auto& [weak, page] : pages)
                if (auto c = weak.lock(); c && c->selectedIndex() != page)
                    throw runner::Failure{"expected no page change after Back, got " + c->name() + " on page " +
                                          std::to_string(c->selectedIndex())};
            if (!engine::Audio::played().empty())
                throw runner::Failure{"expected no sound after Back, got \"" + engine::Audio::played().front() + "\""};
        }
        if (engine::Scenes::activeName() != "Main")
            throw runner::Failure{"expected the main menu after Back, got " + engine::Scenes::activeName()};
        const auto& log = engine::Log::history();
        for (std::size_t i = logMark; i < log.size(); ++i)
            if (log[i].find(script) != std::string::npos || log[i].find(scene) != std::string::npos)
                throw runner::Failure{"expected no log line of the level after Back, got \"" + log[i] + "\""};
        if (endingEntries(level) != entries) throw runner::Failure{"expected no write of " + level + "'s endings after Back"};
    });
}

}  // namespace app
