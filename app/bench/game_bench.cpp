// The game's own figures: fresh launches as the ending scenarios do them; each
// shell screen and each level painted warm (a repaint of a still screen) and
// first (a painter that has kept nothing, as the window on a screen it has not
// shown); the window's repaints while dragging in a level; and the frame times
// of the whole story as the window paints it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bind_packages.h"
#include "desktop/fonts.h"
#include "desktop/render.h"
#include "desktop/window.h"
#include "engine/runtime.h"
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

// The first paint of a screen: a painter that has kept nothing yet (the
// fonts' own faces stay open, as in a window that has shown other screens),
// given the window's frame budget, and the paints that finish what it left
// out. The time is all of them; `steps` their number, `longest_ms` the longest.
void BM_ScreenFirstPaint(benchmark::State& state, const Screen& screen, int width, int height) {
    engine::Log::setEcho(false);
    runner::Runner r(options());
    if (screen.level) app::addGameCommands(r);
    if (run(r, screen.script, screen.level) != 0) {
        state.SkipWithError("the scenario failed");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    desktop::DrawList list;
    const auto& root = ui::root();
    std::size_t bytes = 0;
    double steps = 0, longest = 0;
    for (auto _ : state) {
        auto painter = std::make_unique<desktop::Painter>(surface, desktop::FontBook::shared());
        painter->setFrameBudget(desktop::Painter::kWindowFrameBudget);
        list.clear();
        desktop::collectRoot(root, list);
        desktop::collectWidgets(list);
        double most = 0;
        for (bool first = true; first || painter->unfinished(); first = false) {
            const auto t0 = std::chrono::steady_clock::now();
            if (first) painter->paint(list, root.width(), root.height());
            else painter->finish(list, root.width(), root.height());
            most = std::max(most, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++steps;
        }
        longest += most;
        benchmark::DoNotOptimize(surface->pixels);
        state.PauseTiming();
        bytes = painter->cachedBytes();
        painter.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["items"] = static_cast<double>(list.size());
    state.counters["cache_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["steps"] = steps / n;
    state.counters["longest_ms"] = longest / n;
    SDL_FreeSurface(surface);
}

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// A window of SDL's offscreen driver that draws into its own surface, as on a
// machine without a graphics card: show() collects, repaints what changed and
// sends it, the window's own path.
struct OffscreenWindow {
    desktop::Window window;
    bool ok = false;
    OffscreenWindow(int width, int height) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        desktop::WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.surfaceOnly = true;
        ok = window.open(wo);
    }
    ~OffscreenWindow() { ::unsetenv("SDL_VIDEODRIVER"); }
};

double millisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The thread's own CPU time: on a shared machine a frame's wall time also
// holds the time other processes had the core.
double threadMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Level 6 with a cup held over the scene, moved 20 px a frame back and forth:
// each iteration is one game frame and the window's repaint of it (timed).
void BM_Level6Drag(benchmark::State& state, int width, int height) {
    engine::Log::setEcho(false);
    runner::Runner r(options());
    app::addGameCommands(r);
    const std::string script =
        "pref InitState 1\npref IsHelpPlayed 1\npref IsStory01Played 1\npref TiLiNum 100\nlaunch\nwait 4.1\nlevel 6\n"
        "tap **/n134\nwait 1.7\nexpect backpack n144\ndrag **/BackPack/n144 **/n137 hold\n";
    if (run(r, script, true) != 0) {
        state.SkipWithError("the scenario failed");
        return;
    }
    OffscreenWindow w(width, height);
    if (!w.ok) {
        state.SkipWithError("no offscreen window");
        return;
    }
    w.window.show();
    float x = 300, step = 20;
    double cpu = 0;
    for (auto _ : state) {
        x += step;
        if (x > 1000 || x < 300) step = -step;
        ui::root().pointerMove(0, {x, 380 + (x - 300) * 0.1f});
        r.runFrames(1);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadMilliseconds();
        w.window.show();
        cpu += threadMilliseconds() - c0;
        state.SetIterationTime(millisecondsSince(t0) / 1000);
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    ui::root().pointerUp(0, {x, 380});
    r.runFrames(30);
}

// The whole story, every frame shown by an offscreen window of the given size
// (the window's collect, repaint and send, timed): the distribution of those
// times, the process's peak memory at the first main menu and at the end, and
// what the painter keeps.
void BM_WholeStoryFrames(benchmark::State& state, int width, int height) {
    engine::Log::setEcho(false);
    for (auto _ : state) {
        runner::Runner r(options());
        app::addGameCommands(r);
        OffscreenWindow w(width, height);
        if (!w.ok) {
            state.SkipWithError("no offscreen window");
            return;
        }
        std::vector<double> times, cpu;
        double worst = 0;
        std::string worstAt;
        long menuPeak = 0, framesInMenu = 0;
        std::size_t glyphPeak = 0, cachePeak = 0;
        auto& rt = engine::Runtime::get();
        const int hook = rt.addHook(engine::Phase::Render, [&](double) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = threadMilliseconds();
            w.window.takeEvents();
            w.window.show();
            const double ms = millisecondsSince(t0), cpuMs = threadMilliseconds() - c0;
            times.push_back(ms);
            cpu.push_back(cpuMs);
            if (cpuMs > worst) worst = cpuMs, worstAt = rt.activeSceneName() + " at " + std::to_string(rt.time()) + " s";
            if (!menuPeak && rt.activeSceneName() == "Main" && ++framesInMenu == 120) menuPeak = statusKiB("VmHWM:");
            if (const desktop::Painter* p = w.window.painter()) {
                glyphPeak = std::max(glyphPeak, p->glyphBytes());
                cachePeak = std::max(cachePeak, p->cachedBytes());
            }
        });
        std::streambuf* old = std::cout.rdbuf();
        std::ostringstream sink;
        std::cout.rdbuf(sink.rdbuf());
        const int rc = r.runFile(TAILWAG_SCENARIOS_DIR "/story/whole_game.scenario");
        std::cout.rdbuf(old);
        rt.removeHook(hook);
        if (rc != 0) {
            state.SkipWithError(("the story failed: " + sink.str()).c_str());
            return;
        }
        if (times.empty()) {
            state.SkipWithError("the story showed nothing");
            return;
        }
        // Wall time and the thread's CPU time of the same frames.
        for (auto [name, v] : {std::pair{"", &times}, std::pair{"cpu_", &cpu}}) {
            std::sort(v->begin(), v->end());
            auto at = [&](double q) { return (*v)[std::min(v->size() - 1, static_cast<std::size_t>(q * static_cast<double>(v->size())))]; };
            const std::string n = name;
            state.counters[n + "p50_ms"] = at(0.5);
            state.counters[n + "p99_ms"] = at(0.99);
            state.counters[n + "max_ms"] = v->back();
            state.counters[n + "over_4ms"] = static_cast<double>(v->end() - std::upper_bound(v->begin(), v->end(), 4.0));
            state.counters[n + "over_8ms"] = static_cast<double>(v->end() - std::upper_bound(v->begin(), v->end(), 8.0));
        }
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["peak_MiB_menu"] = static_cast<double>(menuPeak) / 1024;
        state.counters["peak_MiB_end"] = static_cast<double>(statusKiB("VmHWM:")) / 1024;
        state.counters["glyph_MiB_end"] = w.window.painter() ? static_cast<double>(w.window.painter()->glyphBytes()) / (1 << 20) : 0;
        state.counters["glyph_MiB_peak"] = static_cast<double>(glyphPeak) / (1 << 20);
        state.counters["cache_MiB_peak"] = static_cast<double>(cachePeak) / (1 << 20);
        state.SetLabel("slowest in CPU time: " + worstAt);
    }
}

[[maybe_unused]] const bool registered = [] {
    bindGamePackages();
    static std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
    for (auto& s : levelScreens()) screens.push_back(std::move(s));
    for (const auto& s : screens)
        benchmark::RegisterBenchmark(("BM_ScreenPaint/" + s.name).c_str(), BM_ScreenPaint, s)
            ->Unit(benchmark::kMillisecond);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (const auto& s : screens)
            benchmark::RegisterBenchmark(("BM_ScreenFirstPaint/" + s.name + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                         BM_ScreenFirstPaint, s, w, h)
                ->Unit(benchmark::kMillisecond);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(("BM_Level6Drag/" + size).c_str(), BM_Level6Drag, w, h)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_WholeStoryFrames/" + size).c_str(), BM_WholeStoryFrames, w, h)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
