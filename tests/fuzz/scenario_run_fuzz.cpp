// Scenarios over the real game: any bytes as a scenario run by the headless
// runner with the game's boot and level commands (all but screenshots). Built
// a second time with TAILWAG_FUZZ_TEST_LEVEL: the game with the test level in
// place of level 1, as the level scenarios run it. Inputs that would step the clocks for more
// than a minute of game time, or launch more than a few times, are skipped, so
// that every input stays quick.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bind_packages.h"
#include "engine/app.h"
#include "fuzz_support.h"
#include "game_boot.h"
#include "level_commands.h"
#include "runner/runner.h"
#ifdef TAILWAG_FUZZ_TEST_LEVEL
#include "tests/fixture/fixture_game_boot.h"
#endif

namespace {

constexpr double kMaxGameSeconds = 60;
constexpr int kMaxLaunches = 3;
constexpr int kMaxLines = 400;

bool bounded(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    double seconds = 0;
    int launches = 0;
    int lines = 0;
    while (std::getline(in, raw)) {
        if (++lines > kMaxLines) return false;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string error;
        if (!runner::tokenize(raw, words, quoted, error) || words.empty()) continue;
        if (words[0] == "launch" && ++launches > kMaxLaunches) return false;
        if ((words[0] == "wait" || words[0] == "frames") && words.size() > 1) {
            const double v = std::strtod(words[1].c_str(), nullptr);
            if (!std::isfinite(v)) return false;
            seconds += words[0] == "wait" ? std::fabs(v) : std::fabs(v) / 60;
            if (seconds > kMaxGameSeconds) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStreams();
    fuzz::tempInScratch();
    bindGamePackages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!bounded(text)) return 0;
    fuzz::quietLog();
    engine::Settings::clear();
    runner::Options options;
    options.assets = TAILWAG_ASSETS_DIR;
    runner::Runner r(options);
#ifdef TAILWAG_FUZZ_TEST_LEVEL
    r.setBoot([](runner::Runner& run) { return bootFixtureGame(run.options().assets); });
#else
    r.setBoot([](runner::Runner& run) { return bootGame(run.options().assets); });
#endif
    app::addLevelCommands(r);
    const int rc = r.runText(text, "fuzz.scenario");
    fuzz::check(rc == 0 || rc == 1 || rc == 2, "a scenario ends passed, failed or malformed");
    return 0;
}
