// tailwag: the game. `--headless --script FILE` runs a scenario on simulated clocks.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "runner/runner.h"
#include "shell/boot.h"

namespace {
int usage() {
    std::cerr << "usage: tailwag [--headless] [--script FILE] [--seed N] [--data-dir DIR] [--assets DIR] [--log]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    runner::Options opt;
    opt.assets = TAILWAG_ASSETS_DIR;
    if (const char* a = std::getenv("TAILWAG_ASSETS"); a && *a) opt.assets = a;
    bool headless = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tailwag: " << a << " needs a value\n";
                std::exit(usage());
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--script") script = value();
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
        else return usage();
    }
    runner::Runner r(opt);
    r.setBoot([](runner::Runner& run) { return shell::boot(run.options().assets); });
    if (!script.empty()) return r.runFile(script);
    if (!headless) std::cout << "tailwag: this build has no window yet; running the game headless for 10 s.\n";
    opt.echoLog = true;
    runner::Runner plain(opt);
    plain.setBoot([](runner::Runner& run) { return shell::boot(run.options().assets); });
    return plain.runText("launch\nwait 10\n", "(start)");
}
