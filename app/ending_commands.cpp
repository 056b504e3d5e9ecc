#include "ending_commands.h"

#include <cmath>
#include <string>

#include "level/level_controller.h"
#include "shell/game_controller.h"
#include "ui/root.h"

namespace app {
namespace {

constexpr double kDefaultEndingWait = 10.0;

bool onRoot(const char* item) {
    for (auto& c : ui::root().children())
        if (!c->isDisposed() && c->packageItemName() == item) return true;
    return false;
}

std::string dialogOnRoot() {
    const bool win = onRoot("UIWin"), lose = onRoot("UILose");
    if (win && lose) return "both win and lose";
    if (win) return "win";
    if (lose) return "lose";
    return "none";
}

}  // namespace

void addEndingCommands(runner::Runner& r) {
    r.addCommand("wait ending", [](runner::Runner& run, const runner::Line& l) {
        if (l.args.size() > 3) throw runner::Malformed{"'wait ending' takes at most one time"};
        runner::Runner::needLaunch(run, l);
        double max = kDefaultEndingWait;
        if (l.args.size() == 3) {
            max = runner::Runner::number(l, 2);
            if (max < 0) throw runner::Malformed{"cannot wait a negative time"};
            if (max > 3600) throw runner::Malformed{"cannot wait that long"};
        }
        const long frames = std::lround(max / runner::Runner::kFrame);
        for (long i = 0; LevelController::lastVisit().hooks == 0; ++i) {
            if (i >= frames) throw runner::Failure{"expected an ending within " + l.args.back() + " s, got none"};
            run.runFrames(1);
        }
    });
    r.addCommand("expect ending", [](runner::Runner& run, const runner::Line& l) {
        runner::Runner::expectArgs(l, 2);
        runner::Runner::needLaunch(run, l);
        const double want = runner::Runner::number(l, 2);
        const auto& visit = LevelController::lastVisit();
        if (visit.hooks != 1)
            throw runner::Failure{"expected one ending hook in this level visit, got " + std::to_string(visit.hooks)};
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
}

}  // namespace app
