#include "window_run.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/audio.h"
#include "desktop/fonts.h"
#include "desktop/window.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "shell/packages.h"
#include "startup/startup.h"
#include "ui/package.h"

namespace app {

namespace {
const char* tag(engine::LogLevel level) {
    return level == engine::LogLevel::Info ? "" : level == engine::LogLevel::Warning ? "warning: " : "error: ";
}

// Every line of the run, written as it comes (a crash keeps what came before
// it) over the previous run's, for a player to send.
class RunLog {
public:
    explicit RunLog(const std::filesystem::path& file) : file_(file), out_(file, std::ios::trunc) {
        if (!out_) {
            std::cerr << "tailwag: cannot write the log " << file.string() << "\n";
            return;
        }
        sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            out_ << tag(level) << line << std::endl;
        });
    }
    ~RunLog() {
        if (sink_) engine::Log::removeSink(sink_);
    }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::ofstream out_;
    int sink_ = 0;
};

// The log's warnings and errors while it stands.
class Troubles {
public:
    Troubles() {
        sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) lines_.push_back(std::string(tag(level)) + std::string(line));
        });
    }
    ~Troubles() { engine::Log::removeSink(sink_); }
    Troubles(const Troubles&) = delete;
    Troubles& operator=(const Troubles&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.rfind("error: ", 0) == 0) out.push_back(l);
        return out;
    }

private:
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// Why the game cannot start, on stderr and in a message box, where a player
// sees it; a box only where a screen shows it (not SDL's dummy or offscreen driver).
void cannotStart(SDL_Window* window, std::vector<std::string> why, const RunLog& log) {
    constexpr std::size_t kShown = 8;
    if (why.size() > kShown) {
        const std::size_t more = why.size() - kShown;
        why.resize(kShown);
        why.push_back("... and " + std::to_string(more) + " more");
    }
    std::string text = "The game could not start:\n";
    for (const auto& line : why) text += line + "\n";
    text += "The log of this run is " + log.file().string();
    std::cerr << "tailwag: the game could not start:\n";
    for (const auto& line : why) std::cerr << "tailwag: " << line << "\n";
    std::cerr << "tailwag: the log of this run is " << log.file().string() << "\n";
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string d = driver ? driver : "";
    if (d != "dummy" && d != "offscreen") SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tailwag", text.c_str(), window);
}
}  // namespace

int runWindowed(const runner::Options& opt, double quitAfter, const Boot& boot) {
    std::string why;
    if (!desktop::Window::displayAvailable(&why)) {
        std::cerr << "tailwag: cannot open the window (" << why << ").\n"
                  << "tailwag: to play without a window, run: tailwag --headless --script FILE\n"
                  << "tailwag: for a picture of the screen: tailwag --screenshot FILE.png [--script FILE]\n";
        return 1;
    }
    // A first launch opens every font of the machine, and the packages take a
    // while to read: meanwhile the rest starts.
    desktop::FontBook::findInBackground();
    shell::preloadStartPackages(opt.assets);
    engine::Log::setEcho(opt.echoLog);
    auto& rt = engine::Runtime::get();
    if (!opt.dataDir.empty()) engine::App::setPersistentDataPath(opt.dataDir);
    const auto dataDir = engine::App::persistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    RunLog runLog(dataDir / "last-run.log");
    auto startTroubles = std::make_unique<Troubles>();
    startup::Options start;
    start.store = [dataDir, echo = opt.echoLog] {
        // What the store says about the file it found (kept aside, unreadable) is said here too.
        Troubles store;
        auto made = std::make_unique<engine::FilePrefStore>(dataDir / "prefs.json");
        if (!echo)
            for (const auto& line : store.lines()) std::cerr << "tailwag: " << line << "\n";
        return made;
    };
    // A scene change that finds the store writing keeps the frames going.
    start.storeWait = engine::Runtime::StoreWait::Frames;
    startup::startEngine(std::move(start));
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
            bool started = !entry.empty() && rt.loadSceneNow(entry);
            std::vector<std::string> problems = startTroubles->errors();
            startTroubles.reset();
            if (started) {
                // The entry scene adds the packages every screen is made from.
                for (const auto& package : shell::startPackages()) started = started && ui::Packages::find(package);
            } else if (!entry.empty()) {
                problems.push_back("error: the entry scene \"" + entry + "\" cannot be loaded");
            }
            if (!started) {
                if (problems.empty()) problems.push_back("error: see the log");
                cannotStart(window.sdlWindow(), problems, runLog);
                rc = 1;
            } else {
                window.run();
            }
        }
        startup::stopEngine();
    }
    // A start that failed leaves packages still being read on their thread:
    // wait for them here, before the statics they use go at exit.
    ui::Packages::reset();
    engine::Audio::setBackend(nullptr);
    audio.reset();
    return rc;
}

}  // namespace app
