#pragma once
// The headless scenario runner: one command per line, '#' starts a comment.
// Drives the game on simulated clocks, deterministically.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace runner {

struct Line {
    std::string file;
    int number = 0;
    std::vector<std::string> args;  // args[0] is the command; quotes removed
    std::vector<bool> quoted;       // whether each arg was a "text"
};

// Thrown by commands: a failed expectation (exit 1) or a malformed line (exit 2).
struct Failure {
    std::string message;
};
struct Malformed {
    std::string message;
};

class Runner;
using Command = std::function<void(Runner&, const Line&)>;

struct Options {
    std::filesystem::path assets;
    std::filesystem::path dataDir;  // empty: a fresh temporary folder
    // A throwaway folder for the store that several runs share (a batch of
    // scenarios); its maker removes it. Empty: each run makes its own.
    std::filesystem::path scratchDir;
    unsigned long long seed = 1;
    bool echoLog = false;
};

// A new throwaway folder for a store: in memory (/dev/shm) unless TMPDIR names a folder.
std::filesystem::path makeScratchFolder();

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();

    // Game set-up run at every launch, after the engine was reset: registers
    // components and loads descriptions; returns the entry scene's name.
    void setBoot(std::function<std::string(Runner&)> boot) { boot_ = std::move(boot); }
    void addCommand(const std::string& name, Command cmd) { commands_[name] = std::move(cmd); }

    // Runs a scenario file; returns the process exit code.
    int runFile(const std::filesystem::path& file);
    int runText(const std::string& text, const std::string& fileName);

    // For commands.
    void launch();
    // Runs another scenario's lines after its `level N` line (or its first
    // `expect scene Level_...`) up to its first
    // `expect dialog win|lose`; failures name that file and line.
    void playPath(const std::filesystem::path& file);
    void runFrames(long n);
    void waitSeconds(double s);
    bool launched() const { return launched_; }
    const Options& options() const { return options_; }
    std::filesystem::path prefsFile() const;
    static constexpr double kFrame = 1.0 / 60.0;
    // The device locale a scenario starts with ("locale NAME" changes it).
    static constexpr const char* kDefaultLocale = "C.UTF-8";

    // Helpers for argument parsing.
    static double number(const Line& l, std::size_t i);
    static const std::string& arg(const Line& l, std::size_t i);
    static void expectArgs(const Line& l, std::size_t n);
    // A malformed line unless the game was launched (commands that step frames or read the game).
    static void needLaunch(const Runner& r, const Line& l);

private:
    void addBuiltins();
    void execute(const Line& l);
    void resetStore();

    Options options_;
    std::function<std::string(Runner&)> boot_;
    std::map<std::string, Command> commands_;
    std::shared_ptr<engine::ManualClock> real_;
    std::filesystem::path tempDir_;
    bool launched_ = false;
    std::size_t soundMark_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<std::pair<std::string, std::string>> presets_;  // key, json value
    std::string locale_;
};

// Splits a line into words; "quoted text" with \" and \\ escapes is one word.
bool tokenize(const std::string& text, std::vector<std::string>& out, std::vector<bool>& quoted, std::string& error);

}  // namespace runner
