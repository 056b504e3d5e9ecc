#include "screenshot_command.h"

#include "desktop/render.h"
#include "engine/log.h"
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
}

}  // namespace app
