/*
 * Turns paths into a list of scenario files and runs them one after another in this process, each
 * through a new runner that gets the game's commands. Exit codes are folded into one worst value,
 * so a failure is counted and the batch goes on. In endings mode each text is first cut at its
 * ending dialog, and the keys recorded by passing runs are compared afterwards with a table built
 * from the assets. The recorded endings and the preference store outlive a single runner, so the
 * first is cleared before each run and the second is detached before its folder is deleted.
 */
#include "script_batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "ending_commands.h"
#include "game_boot.h"
#include "level_commands.h"
#include "random_commands.h"
#include "screenshot_command.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Leaves `out` untouched when the file cannot be opened; an empty file still counts as read.
bool readText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// `ok` is only ever cleared here, so the caller must set it to true first. A path that is not a
// folder is passed on unchecked; if it does not exist, the read in runScripts reports it.
std::vector<fs::path> expand(const std::vector<std::string>& paths, bool& ok) {
    std::vector<fs::path> files;
    for (auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> inDir;
            for (auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().extension() == ".scenario") inDir.push_back(e.path());
            // Directory iteration has no specified order; sorting keeps runs repeatable.
            std::sort(inDir.begin(), inDir.end());
            if (inDir.empty()) {
                std::cerr << p << ": no scenarios in this folder\n";
                ok = false;
            }
            files.insert(files.end(), inDir.begin(), inDir.end());
        } else {
            files.emplace_back(p);
        }
    }
    return files;
}

// The scenario up to its first ending dialog, then the regression's own checks;
// empty when it opens no ending dialog.
std::string endingPart(const std::string& text) {
    // "expect dialog win" or "expect dialog lose", a comment allowed after it.
    auto isEndingDialog = [](const std::string& line) {
        // Without a '#', find gives npos and substr keeps the whole line. "expect dialog win #
        // first" is cut to three words and matches, while "expect dialog win now" fails on the
        // fourth word.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string expect, dialog, which, more;
        return static_cast<bool>(words >> expect >> dialog >> which) && !(words >> more) && expect == "expect" &&
               dialog == "dialog" && (which == "win" || which == "lose");
    };
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        out += line + "\n";
        if (isEndingDialog(line)) return out + "expect recorded\nleave\n";
    }
    return {};
}

// The endings table's keys of the levels whose scene holds a script.
std::set<std::string> builtEndingKeys(const fs::path& assets, std::set<std::string>& notBuilt) {
    std::set<std::string> keys;
    std::string text;
    if (!readText(assets / "text" / "Achievements.json", text)) return keys;
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_array test
    // and leaves the key set empty.
    auto table = nlohmann::json::parse(text, nullptr, false);
    if (!table.is_array()) return keys;
    for (auto& row : table) {
        if (!row.is_object() || !row.contains("Index") || !row.contains("LevelScene")) continue;
        const std::string scene = row["LevelScene"].get<std::string>();
        std::string sceneText;
        bool built = false;
        if (readText(assets / "scenes" / (scene + ".json"), sceneText)) {
            auto s = nlohmann::json::parse(sceneText, nullptr, false);
            built = s.is_object() && s.contains("objects") && s["objects"].is_array() && !s["objects"].empty();
        }
        // Rows that share an unbuilt scene add it once, so the count printed later is of scenes,
        // not of rows.
        if (built)
            keys.insert(row["Index"].get<std::string>());
        else
            notBuilt.insert(scene);
    }
    return keys;
}

}  // namespace

void addGameCommands(runner::Runner& r) {
    r.setBoot([](runner::Runner& run) { return bootGame(run.options().assets); });
    addScreenshotCommand(r);
    addLevelCommands(r);
    addEndingCommands(r);
    addRandomCommands(r);
}

int runScripts(const runner::Options& options, const std::vector<std::string>& paths, bool endings) {
    const auto started = std::chrono::steady_clock::now();
    bool ok = true;
    const auto files = expand(paths, ok);
    // A folder without scenarios already makes the result 2, even if every other scenario passes.
    int worst = ok ? 0 : 2, passed = 0, failed = 0, skipped = 0;
    std::set<std::string> reached;
    // One throwaway folder for every scenario's store: each starts from no file in it.
    runner::Options each = options;
    if (each.dataDir.empty()) {
        try {
            each.scratchDir = runner::makeScratchFolder();
        } catch (const runner::Failure& f) {
            std::cerr << f.message << "\n";
            return 2;
        }
    }
    // Cleans up on any way out of runScripts. The exchange empties `dir`, so the destructor does
    // nothing after an explicit now().
    struct RemoveScratch {
        fs::path dir;
        void now() {
            if (dir.empty()) return;
            // The store goes first: its writer must not bring the folder back.
            engine::Preferences::setStore(nullptr);
            std::error_code ec;
            fs::remove_all(std::exchange(dir, {}), ec);
        }
        ~RemoveScratch() { now(); }
    } removeScratch{each.scratchDir};
    for (auto& file : files) {
        std::string text;
        if (!readText(file, text)) {
            std::cerr << file.string() << ": cannot read the scenario\n";
            worst = std::max(worst, 2);
            ++failed;
            continue;
        }
        if (endings) {
            text = endingPart(text);
            if (text.empty()) {
                ++skipped;
                continue;
            }
        }
        // Otherwise endings left by a failed scenario would be credited to the next one that
        // passes.
        clearRecordedEndings();
        runner::Runner run(each);
        addGameCommands(run);
        const int rc = run.runText(text, file.string());
        if (rc == 0) {
            ++passed;
            for (auto& k : recordedEndings()) reached.insert(k);
        } else {
            ++failed;
            worst = std::max(worst, rc);
        }
    }
    if (endings) {
        std::set<std::string> notBuilt;
        const auto table = builtEndingKeys(options.assets, notBuilt);
        std::vector<std::string> missing, extra;
        // Both inputs must be sorted, which std::set ensures. With a table of {a, b} and {b, c}
        // reached, `missing` is {a} and `extra` is {c}.
        std::set_difference(table.begin(), table.end(), reached.begin(), reached.end(), std::back_inserter(missing));
        std::set_difference(reached.begin(), reached.end(), table.begin(), table.end(), std::back_inserter(extra));
        for (auto& k : missing) std::cerr << "endings: " << k << " is reached by no scenario\n";
        for (auto& k : extra) std::cerr << "endings: " << k << " is reached but not in the table of built levels\n";
        std::cout << "endings: " << reached.size() << " reached, " << table.size() << " in the table of the "
                  << "built levels; levels not built: " << notBuilt.size() << "\n";
        if (!missing.empty() || !extra.empty()) worst = std::max(worst, 1);
    }
    // Called ahead of the destructor so that the wall time includes the removal.
    removeScratch.now();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char wall[32];
    std::snprintf(wall, sizeof wall, "%.2f", seconds);
    std::cout << "scenarios: " << passed << " passed, " << failed << " failed";
    if (skipped) std::cout << ", " << skipped << " without an ending dialog";
    std::cout << " (" << wall << " s)\n";
    return worst;
}

}  // namespace app
