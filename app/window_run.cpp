/*
 * Starts the engine with a file-backed store and mixer sound, opens the window, boots the game and
 * runs the loop until it ends. Each stage depends on the one before, and teardown follows in a
 * fixed order. Failures are printed and give 1.
 */
#include "window_run.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "desktop/audio.h"
#include "desktop/window.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "shell/packages.h"
#include "startup/startup.h"

namespace app {

int runWindowed(const runner::Options& opt, double quitAfter, const Boot& boot) {
    std::string why;
    if (!desktop::Window::displayAvailable(&why)) {
        std::cerr << "tailwag: cannot open the window (" << why << ").\n"
                  << "tailwag: to play without a window, run: tailwag --headless --script FILE\n"
                  << "tailwag: for a picture of the screen: tailwag --screenshot FILE.png [--script FILE]\n";
        return 1;
    }
    engine::Log::setEcho(opt.echoLog);
    auto& rt = engine::Runtime::get();
    // Must come before startEngine, because the store callback reads this path to place
    // prefs.json.
    if (!opt.dataDir.empty()) engine::App::setPersistentDataPath(opt.dataDir);
    startup::Options start;
    start.store = [] {
        const auto dataDir = engine::App::persistentDataPath();
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        return std::make_unique<engine::FilePrefStore>(dataDir / "prefs.json");
    };
    startup::startEngine(std::move(start));
    // The packages are read while the window and its renderer start.
    shell::preloadStartPackages(opt.assets);
    auto audio = desktop::MixerAudio::open(desktop::defaultSoundFolders(opt.assets));
    engine::Audio::setBackend(audio);

    int rc = 0;
    {
        desktop::Window window;
        desktop::WindowOptions wo;
        wo.quitAfter = quitAfter;
        if (!window.open(wo, &why)) {
            std::cerr << "tailwag: " << why << "\n"
                      << "tailwag: to play without a window, run: tailwag --headless --script FILE\n";
            rc = 1;
        } else {
            const std::string entry = boot(opt.assets);
            // An empty entry name stops here without a load being tried.
            if (entry.empty() || !rt.loadSceneNow(entry)) {
                std::cerr << "tailwag: the game could not start (entry scene \"" << entry << "\")\n";
                rc = 1;
            } else {
                window.run();
            }
        }
        // Runs after failures too, and inside this block, so the engine stops while the window
        // still exists; the window is destroyed at the closing brace.
        startup::stopEngine();
    }
    // The engine lets go of the backend before this function drops its own reference to it.
    engine::Audio::setBackend(nullptr);
    audio.reset();
    return rc;
}

}  // namespace app
