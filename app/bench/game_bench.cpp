// The game's own figures: fresh launches as the ending scenarios do them, and
// one software paint of each shell screen (1280 x 720, the screenshot path).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "bind_packages.h"
#include "desktop/fonts.h"
#include "desktop/render.h"
#include "engine/log.h"
#include "runner/runner.h"
#include "script_batch.h"
#include "shell/boot.h"
#include "ui/root.h"

namespace {

runner::Options options() {
    runner::Options opt;
    opt.assets = TAILWAG_ASSETS_DIR;
    return opt;
}

int run(runner::Runner& r, const std::string& script, bool game = false) {
    if (!game) r.setBoot([](runner::Runner& run) { return shell::boot(run.options().assets); });
    std::streambuf* old = std::cout.rdbuf();
    std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());
    const int rc = r.runText(script, "bench");
    std::cout.rdbuf(old);
    return rc;
}

// Every fsync of the store passes here (the bench links with --wrap=fsync).
std::uint64_t fsyncs = 0;
bool stubSync = false;  // the disk's share apart: syncs that return at once
}  // namespace
extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
    ++fsyncs;
    return stubSync ? 0 : __real_fsync(fd);
}
namespace {

// 108 launches, each from an empty store, in one process: the start-up of a
// regression that plays every ending once.
void BM_FreshLaunches108(benchmark::State& state, bool sync) {
    engine::Log::setEcho(false);
    stubSync = !sync;
    std::string script;
    for (int i = 0; i < 108; ++i) script += "fresh\nlaunch\nframes 1\n";
    std::uint64_t before = fsyncs;
    for (auto _ : state) {
        runner::Runner r(options());
        if (run(r, script) != 0) {
            state.SkipWithError("the launches failed");
            return;
        }
    }
    stubSync = false;
    state.counters["fsyncs_per_launch"] =
        static_cast<double>(fsyncs - before) / (108.0 * static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_FreshLaunches108, synced, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FreshLaunches108, fsync_stubbed, false)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Screen {
    std::string name;
    std::string script;
    bool level = false;
};
const Screen kScreens[] = {
    {"logo", "launch\nwait 0.5\n"},
    {"help_comic", "pref Zarvo1Language \"English\"\nlaunch\nwait 6\n"},
    {"main_menu", "launch\nwait 19.2\n"},
    {"main_menu_english", "pref Zarvo1Language \"English\"\nlaunch\nwait 19.2\n"},
    {"achievements", "launch\nwait 19.2\ntap **/btnAchieve\nwait 0.2\n"},
    {"achievement_detail", "launch\nwait 19.2\ntap **/btnAchieve\nwait 0.2\ntap UI_UIAchievement/n100/#0\nwait 0.5\n"},
    {"settings", "launch\nwait 19.2\ntap **/btnSetting\nwait 0.5\n"},
    {"language", "launch\nwait 19.2\ntap **/btnSetting\ntap UISeting/btnLan\nwait 0.5\n"},
    {"about", "launch\nwait 19.2\ntap **/btnAbout\nwait 0.5\n"},
    {"age_rating", "launch\nwait 19.2\ntap **/btnCADPA\nwait 0.5\n"},
    {"stamina_dialog", "launch\nwait 19.2\ntap **/n108\nwait 0.5\n"},
    {"level_intro", "launch\nwait 19.2\ntap **/glistLevels/level1\ntap **/glistLevels/level1\nwait 0.5\n"},
};

// A repaint of a still screen: the painter (and its text cache) is kept.
void BM_ScreenPaint(benchmark::State& state, const Screen& screen) {
    engine::Log::setEcho(false);
    runner::Runner r(options());
    if (screen.level) app::addGameCommands(r);  // the levels and the 'level' command
    if (run(r, screen.script, screen.level) != 0) {
        state.SkipWithError("the scenario failed");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        desktop::Painter painter(surface, desktop::FontBook::shared());
        desktop::DrawList list;
        const auto& root = ui::root();
        for (auto _ : state) {
            list.clear();
            desktop::collectRoot(root, list);
            desktop::collectWidgets(list);
            painter.paint(list, root.width(), root.height());
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["items"] = static_cast<double>(list.size());
    }
    SDL_FreeSurface(surface);
}

// Each level's content as it stands a second and a half after it was entered.
std::vector<Screen> levelScreens() {
    std::vector<Screen> out;
    for (int n = 1; n <= 40; ++n)
        out.push_back({"level_" + std::to_string(n),
                       "pref InitState 1\npref IsHelpPlayed 1\npref IsStory01Played 1\npref TiLiNum 100\nlaunch\n"
                       "wait 4.1\nlevel " + std::to_string(n) + "\nwait 1.5\n",
                       true});
    return out;
}

[[maybe_unused]] const bool registered = [] {
    bindGamePackages();
    static std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
    for (auto& s : levelScreens()) screens.push_back(std::move(s));
    for (const auto& s : screens)
        benchmark::RegisterBenchmark(("BM_ScreenPaint/" + s.name).c_str(), BM_ScreenPaint, s)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
