// tailwag: the game. Opens its window by default; `--headless --script FILE`
// runs a scenario on simulated clocks; `--screenshot FILE.png` draws the
// screen offscreen (after the scenario given with --script).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/audio.h"
#include "desktop/render.h"
#include "desktop/window.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "bind_packages.h"
#include "ending_commands.h"
#include "game_boot.h"
#include "level_commands.h"
#include "runner/runner.h"
#include "screenshot_command.h"
#include "script_batch.h"
#include "window_run.h"
#include "startup/startup.h"
#include "ui/root.h"

namespace {
// Printed for a bad command line as well as for --help, so it stays short; the explanations are in
// kOptions, which only --help prints.
const char* const kUsage =
    "usage: tailwag [--headless] [--script FILE|FOLDER]... [--endings] [--screenshot FILE.png] [--seed N]\n"
    "               [--data-dir DIR] [--assets DIR] [--log] [--quit-after SECONDS] [--help]\n";

// One line per option; without options the game opens its window (F11 toggles full screen).
const char* const kOptions =
    "  --assets DIR            play another copy of the assets folder\n"
    "  --data-dir DIR          keep the progress in DIR (else $TAILWAG_DATA_DIR, $XDG_DATA_HOME/tailwag or ~/.local/share/tailwag)\n"
    "  --quit-after SECONDS    close the window after that long\n"
    "  --headless              run without a window, on simulated clocks\n"
    "  --script FILE|FOLDER    run a scenario (a folder: its *.scenario files); repeat for more\n"
    "  --endings               run each scenario up to its first ending and check that every ending is reached\n"
    "  --seed N                seed the game's random source with N (default 1)\n"
    "  --log                   echo the log on stderr\n"
    "  --screenshot FILE.png   draw the screen offscreen into FILE.png (after --script, when given)\n"
    "  --help                  print this list\n";

// Gives 2, the exit code main uses for a command line it cannot run; a picture that cannot be
// saved gives 1.
int usage() {
    std::cerr << kUsage << "tailwag --help lists every option.\n";
    return 2;
}

// Runs the scenario, or a bare launch and wait when there is none, and draws while its runner is
// still in scope. The picture is as large as the UI root.
int screenshot(runner::Options opt, const std::string& script, const std::string& file) {
    runner::Runner r(opt);
    app::addGameCommands(r);
    int rc = script.empty() ? r.runText("launch\nwait 2\n", "(start)") : r.runFile(script);
    // A failed scenario passes on its own code and leaves no picture written.
    if (rc != 0) return rc;
    const auto& root = ui::root();
    std::string error;
    if (!desktop::saveScreenshot(file, static_cast<int>(root.width()), static_cast<int>(root.height()), &error)) {
        std::cerr << "tailwag: " << error << "\n";
        return 1;
    }
    std::cout << "tailwag: screenshot written to " << file << "\n";
    return 0;
}

}  // namespace

// Reads the options, then picks one way to run, the first that fits: a screenshot, a batch of
// scripts, a single run without a window, or the window. The order of these tests decides what
// happens when options are combined.
int main(int argc, char** argv) {
    bindGamePackages();
    // However main returns, the run's objects go before the process's own statics.
    struct StopEngineAtReturn {
        // Locals go in reverse order, and every Runner is made later or in an inner scope, so the
        // engine stops after they are gone. std::exit in the option helpers skips this destructor,
        // but no Runner exists at that point.
        ~StopEngineAtReturn() { startup::stopEngine(); }
    } stopEngineAtReturn;
    runner::Options opt;
    opt.assets = TAILWAG_ASSETS_DIR;
    // Replaces the built-in folder unless the variable is empty; --assets is read later and so
    // wins over both.
    if (const char* a = std::getenv("TAILWAG_ASSETS"); a && *a) opt.assets = a;
    bool headless = false;
    std::string script;
    std::vector<std::string> scripts;
    bool endings = false;
    std::string shot;
    double quitAfter = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i onto the value so that the loop does not read it as an option: for "--seed 7", i
        // goes from 1 to 2 and the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tailwag: " << a << " needs a value\n";
                std::exit(usage());
            }
            return argv[++i];
        };
        // The catch sees what std::stod throws for text that is no number or is out of range; a
        // missing value has already ended the process inside value().
        auto number = [&](const char* what) -> double {
            try {
                return std::stod(value());
            } catch (...) {
                std::cerr << "tailwag: " << a << " takes " << what << "\n";
                std::exit(2);
            }
        };
        // A repeated option keeps its last value, except --script: scripts collects them all,
        // while script holds the last for the single runs.
        if (a == "--headless") headless = true;
        else if (a == "--script") scripts.push_back(script = value());
        else if (a == "--endings") endings = true;
        else if (a == "--screenshot") shot = value();
        else if (a == "--quit-after") quitAfter = number("a number of seconds");
        else if (a == "--seed") {
            try {
                opt.seed = std::stoull(value());
            } catch (...) {
                std::cerr << "tailwag: --seed takes a whole number\n";
                return 2;
            }
        } else if (a == "--data-dir") opt.dataDir = value();
        else if (a == "--assets") opt.assets = value();
        else if (a == "--log") opt.echoLog = true;
        else if (a == "--help") {
            std::cout << kUsage << "Opens the game's window; F11 toggles full screen.\n" << kOptions;
            return 0;
        } else return usage();
    }
    // Tested first, so with --screenshot neither --endings nor --headless changes the run.
    if (!shot.empty()) {
        if (scripts.size() > 1) {
            std::cerr << "tailwag: --screenshot takes one --script\n";
            return 2;
        }
        return screenshot(opt, script, shot);
    }
    // A single script file is run as a batch only with --endings; a folder or a second --script is
    // enough by itself.
    const bool batch = endings || scripts.size() > 1 ||
                       (scripts.size() == 1 && std::filesystem::is_directory(scripts.front()));
    if (batch) {
        if (scripts.empty()) {
            std::cerr << "tailwag: --endings needs --script FILE|FOLDER\n";
            return 2;
        }
        return app::runScripts(opt, scripts, endings);
    }
    // A script runs without a window even when --headless was not given.
    if (headless || !script.empty()) {
        runner::Runner r(opt);
        app::addGameCommands(r);
        if (!script.empty()) return r.runFile(script);
        opt.echoLog = true;
        runner::Runner plain(opt);
        // This runner gets its boot step directly and none of the game's commands; its fixed text
        // needs only launch and wait.
        plain.setBoot([](runner::Runner& run) { return bootGame(run.options().assets); });
        return plain.runText("launch\nwait 10\n", "(start)");
    }
    // quitAfter is still 0 when --quit-after was not given.
    return app::runWindowed(opt, quitAfter, [](const std::filesystem::path& assets) { return bootGame(assets); });
}
