#include "screenshot_command.h"

#include <filesystem>

#include "desktop/render.h"
#include "engine/log.h"
#include "level_commands.h"
#include "ui/root.h"

namespace app {

void addScreenshotCommand(runner::Runner& r) {
    r.addCommand("screenshot", [](runner::Runner& run, const runner::Line& l) {
        runner::Runner::expectArgs(l, 1);
        if (!run.launched()) throw runner::Malformed{"'screenshot' needs 'launch' first"};
        const auto& root = ui::root();
        std::string error;
        if (!desktop::saveScreenshot(l.args[1], static_cast<int>(root.width()), static_cast<int>(root.height()), &error))
            throw runner::Failure{"screenshot failed: " + error};
        engine::Log::info("screenshot written to " + l.args[1]);
    });
    r.addCommand("expect layout", [](runner::Runner& run, const runner::Line& l) {
        // "expect layout clean": no text on the screen overlaps another or runs
        // over the edge of a picture, measured with the fonts of the language.
        // "expect layout clean levels FILE": so in every third and on every page
        // of every level's content, but for the levels FILE lists as pending.
        if (!run.launched()) throw runner::Malformed{"'expect layout' needs 'launch' first"};
        if (l.args.size() == 5 && l.args[2] == "clean" && l.args[3] == "levels") {
            const std::filesystem::path list = std::filesystem::path(l.file).parent_path() / l.args[4];
            checkLevelLayouts(run, l, list.string());
            return;
        }
        runner::Runner::expectArgs(l, 2);
        if (l.args[2] != "clean") throw runner::Malformed{"'expect layout' takes 'clean' or 'clean levels FILE'"};
        auto problems = desktop::screenLayoutProblems();
        if (problems.empty()) return;
        std::string all;
        for (auto& p : problems) all += "\n  " + p;
        throw runner::Failure{"expected a clean layout, got " + std::to_string(problems.size()) + " problem(s):" + all};
    });
}


}  // namespace app
