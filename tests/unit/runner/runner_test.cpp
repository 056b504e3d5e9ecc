// The scenario language: malformed lines are clear errors with their line
// number, failed expectations exit 1, never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/prefs.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "runner/runner.h"
#include "ui/leaves.h"
#include "ui/root.h"

namespace {

// Feeds short scenario texts to the runner and checks both the exit code (0 for a pass, 1 for a
// failed expectation, 2 for a bad line) and the message on stderr. run and runWithSquares make a
// new Runner, give it a boot function that describes a scene and returns its name, and capture
// stderr around runText. Tests that need a known folder, a second text on one runner or a boot
// that records what it sees build their own Runner. The engine's runtime, settings and preferences
// are reached through statics, so they outlive a single Runner.
int run(const std::string& text, std::string* err = nullptr) {
    runner::Options opt;
    runner::Runner r(opt);
    // Boot runs at each `launch`, not here. The name it returns is the scene the game starts in,
    // which is what `expect scene Empty` later finds.
    r.setBoot([](runner::Runner&) -> std::string {
        auto& rt = engine::Runtime::get();
        rt.addSceneDescription({{"name", "Empty"}, {"objects", nlohmann::json::array()}}, "test");
        return "Empty";
    });
    // gtest allows one stderr capture at a time, so it is closed before returning, and a caller
    // must not hold its own capture around this helper.
    testing::internal::CaptureStderr();
    int rc = r.runText(text, "t.scenario");
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    return rc;
}

// Each row pairs a scenario with a piece of the message it must cause. The number rows differ in
// what they break: 1.5 is not whole, while 99999999999 is whole but too big for an int. The line
// number counts from 1, so a bad second line reads `t.scenario:2:`.
TEST(Runner, MalformedLinesAreErrorsWithTheirLine) {
    struct Case {
        std::string text;
        std::string needle;
    } cases[] = {
        {"launch\nwait\n", "t.scenario:2: error:"},
        {"launch\nwait soon\n", "'soon' is not a number"},
        {"bogus\n", "unknown command 'bogus'"},
        {"expect frobnicated 1\n", "unknown expectation"},
        {"pref KEY \"open\n", "unterminated"},
        {"wait 1\n", "needs 'launch' first"},
        {"launch\nframes 1.5\n", "whole number"},
        {"pref K 1.5\n", "integer"},
        {"pref K 99999999999\n", "fit an int"},
        {"pref K -1e300\n", "fit an int"},
        {"launch\nframes 1e300\n", "too many frames"},
        {"launch\nwait 1e300\n", "cannot wait that long"},
        // Input steps frames, which need a launched game.
        {"press 1 1\n", "t.scenario:1: error: 'press' needs 'launch' first"},
        {"move 1 1\n", "'move' needs 'launch' first"},
        {"release\n", "'release' needs 'launch' first"},
        {"click **\n", "'click' needs 'launch' first"},
        {"tap **\n", "'tap' needs 'launch' first"},
        {"fresh\ndrag ** **\n", "t.scenario:2: error: 'drag' needs 'launch' first"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_EQ(run(c.text, &err), 2) << c.text;
        EXPECT_NE(err.find(c.needle), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(Runner, ExpectationsPassAndFail) {
    EXPECT_EQ(run("# comment\npref TiLiNum 7\npref name \"哈士奇\"\nlaunch\nframes 2\n"
                  "expect scene Empty\nexpect pref TiLiNum 7\nexpect pref name \"哈士奇\"\nexpect nosound\n"),
              0);
    std::string err;
    // Each run starts without the preferences of the one before: TiLiNum was 7 in the scenario
    // above, yet here the key does not exist.
    EXPECT_EQ(run("launch\nexpect pref TiLiNum 7\n", &err), 1);
    EXPECT_NE(err.find("t.scenario:2: expected pref TiLiNum = 7, got no such key"), std::string::npos) << err;
    EXPECT_EQ(run("launch\nexpect scene Main\n", &err), 1);
    EXPECT_NE(err.find("expected scene \"Main\", got \"Empty\""), std::string::npos) << err;
    EXPECT_EQ(run("pref M \"{\\\"a_-1\\\":-1}\"\nlaunch\nexpect map M a_-1 -1\nexpect map M a_-1 0\n", &err), 1);
    EXPECT_NE(err.find(":4: expected M[a_-1] = 0, got -1"), std::string::npos) << err;
}

// Two touchable squares, one on the screen and one beyond its right edge.
int runWithSquares(const std::string& text, std::string* err) {
    runner::Options opt;
    runner::Runner r(opt);
    r.setBoot([](runner::Runner&) -> std::string {
        engine::Runtime::get().addSceneDescription({{"name", "Empty"}, {"objects", nlohmann::json::array()}}, "test");
        // near covers x 100 to 200 and far covers 1400 to 1500, both at y 100 to 200. A tap aims
        // at the centre, so far is reported at (1450, 150).
        for (auto [name, x] : {std::pair{"near", 100.0f}, std::pair{"far", 1400.0f}}) {
            auto g = std::make_shared<ui::Graph>();
            g->setName(name);
            g->setXY(x, 100);
            g->setSize(100, 100);
            ui::root().addChild(g);
        }
        return "Empty";
    });
    testing::internal::CaptureStderr();
    int rc = r.runText(text, "t.scenario");
    *err = testing::internal::GetCapturedStderr();
    return rc;
}

TEST(Runner, TapAndDragRefuseAPointOffTheScreen) {
    std::string err;
    // The passing run comes first: it shows that the squares can be found and touched, so the
    // failures below are due to the position alone.
    EXPECT_EQ(runWithSquares("launch\ntap near\ndrag near near\n", &err), 0) << err;
    EXPECT_EQ(runWithSquares("launch\ntap far\n", &err), 1);
    EXPECT_NE(err.find("t.scenario:2: expected far on the screen for a tap, got it off the screen at (1450, 150)"),
              std::string::npos)
        << err;
    EXPECT_EQ(runWithSquares("launch\ndrag far near\n", &err), 1);
    EXPECT_NE(err.find("expected far on the screen for a drag"), std::string::npos) << err;
}

TEST(Runner, LinksAreRecordedNotOpenedAndEngineButtonsPress) {
    std::string err;
    EXPECT_EQ(run("launch\nexpect url \"https://example.org\"\n", &err), 1);
    EXPECT_NE(err.find("got none"), std::string::npos) << err;
    EXPECT_EQ(run("launch\npressbutton Canvas/Skip\n", &err), 1);
    EXPECT_NE(err.find("expected an engine button at Canvas/Skip"), std::string::npos) << err;
}

// The process id in the folder name keeps test processes that run at the same time apart.
TEST(Runner, AFolderTheUserNamesIsNeverWipedByFresh) {
    auto dir = std::filesystem::temp_directory_path() / ("tailwag-runner-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // This store has its own block so that it is destroyed before the runner opens the same
        // file.
        engine::FilePrefStore player(dir / "prefs.json");
        player.setInt("TiLiNum", 42);
    }
    runner::Options opt;
    opt.dataDir = dir;
    runner::Runner r(opt);
    r.setBoot([](runner::Runner&) -> std::string {
        engine::Runtime::get().addSceneDescription({{"name", "Empty"}}, "test");
        return "Empty";
    });
    testing::internal::CaptureStderr();
    // The scenario starts from the store found there; `fresh` keeps it aside.
    EXPECT_EQ(r.runText("launch\nexpect pref TiLiNum 42\nfresh\nlaunch\nexpect nopref TiLiNum\n", "t"), 0);
    testing::internal::GetCapturedStderr();
    // The old store must still be readable under its new name, with 42 in it, although the
    // scenario's second launch saw no such key.
    engine::FilePrefStore kept(dir / "prefs.json.before-fresh-1");
    EXPECT_EQ(kept.getInt("TiLiNum"), 42);
    std::filesystem::remove_all(dir);
}

// The second `launch` starts the game again but keeps K; it takes `fresh` to drop it.
TEST(Runner, StoreOutlivesARelaunchButNotFresh) {
    EXPECT_EQ(run("pref K 3\nlaunch\nlaunch\nexpect pref K 3\nfresh\nlaunch\nexpect nopref K\n"), 0);
}

// Unlike a dataDir, whose store is the starting point, a scratchDir is emptied for the next run,
// although the runner never removes the folder itself.
TEST(Runner, RunsThatShareAScratchFolderEachStartFromNothing) {
    runner::Options opt;
    opt.scratchDir = runner::makeScratchFolder();
    auto emptyScene = [](runner::Runner&) -> std::string {
        engine::Runtime::get().addSceneDescription({{"name", "Empty"}}, "test");
        return "Empty";
    };
    {
        runner::Runner first(opt);
        first.setBoot(emptyScene);
        EXPECT_EQ(first.runText("pref K 3\nlaunch\n", "first"), 0);
        // What else a run leaves in the folder (a store kept aside) goes too.
        std::ofstream(opt.scratchDir / "prefs.json.damaged-1") << "{";
    }
    EXPECT_TRUE(std::filesystem::exists(opt.scratchDir / "prefs.json")) << "the folder is its maker's to remove";
    runner::Runner second(opt);
    second.setBoot(emptyScene);
    EXPECT_EQ(second.runText("launch\nexpect nopref K\n", "second"), 0);
    EXPECT_FALSE(std::filesystem::exists(opt.scratchDir / "prefs.json.damaged-1"));
    // The process-wide preferences let go of their store before its folder is deleted, so nothing
    // later reads or writes through it.
    engine::Preferences::setStore(nullptr);
    std::filesystem::remove_all(opt.scratchDir);
}

// A # that opens the line starts a comment whatever follows. Later in the line it does so when it
// opens a word and no digit follows: `#seconds` is dropped, `#12` and `a/#3` stay. Inside quotes
// it is plain text. A line that is all comment is valid and gives no words.
TEST(Runner, ASharpStartsACommentOnlyWhereItCannotBeAPath) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"tap #2/btn", {"tap", "#2/btn"}},
        {"tap #12", {"tap", "#12"}},
        {"tap a/#3 # the third", {"tap", "a/#3"}},
        {"wait 1 # one second", {"wait", "1"}},
        {"wait 1 #seconds", {"wait", "1"}},
        {"#2 lines", {}},
        {"# #2", {}},
        {"expect text \"#1\" \"a # b\"", {"expect", "text", "#1", "a # b"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string err;
        ASSERT_TRUE(runner::tokenize(c.line, words, quoted, err)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(Runner, AScenarioSettingWinsOverTheSettingsFile) {
    auto file = std::filesystem::temp_directory_path() / ("tailwag-settings-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << R"({"antiAddictionResult": "500", "other": "file"})";
    }
    std::vector<std::string> seen;
    runner::Runner r(runner::Options{});
    r.setBoot([&](runner::Runner&) -> std::string {
        // The file is loaded again at each launch, after the scenario's `setting` line, so the
        // override has to survive this load.
        engine::Settings::load(file);
        seen.push_back(engine::Settings::get("antiAddictionResult") + "/" + engine::Settings::get("other"));
        engine::Runtime::get().addSceneDescription({{"name", "Empty"}}, "test");
        return "Empty";
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.runText("setting antiAddictionResult \"0\"\nlaunch\nlaunch\n", "t"), 0);
    // The next scenario starts from the file's settings again.
    EXPECT_EQ(r.runText("launch\n", "u"), 0);
    testing::internal::GetCapturedStderr();
    // The first two launches see the scenario's 0 beside the file's own `other`, so one override
    // does not hide the remaining keys. The third belongs to the second text, where 500 is back.
    EXPECT_EQ(seen, (std::vector<std::string>{"0/file", "0/file", "500/file"}));
    std::filesystem::remove(file);
}

TEST(Runner, TheDeviceLanguageIsFixedUnlessTheScenarioSetsOne) {
    const char* before = std::getenv("LANG");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards `before` serves
    // only as a test for null.
    std::string saved = before ? before : "";
    ::setenv("LANG", "en_US.UTF-8", 1);
    std::vector<engine::SystemLanguage> seen;
    runner::Runner r(runner::Options{});
    r.setBoot([&](runner::Runner&) -> std::string {
        seen.push_back(engine::App::systemLanguage());
        engine::Runtime::get().addSceneDescription({{"name", "Empty"}}, "test");
        return "Empty";
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.runText("launch\nlocale ja_JP.UTF-8\nlaunch\nlocale zh_TW\nlaunch\n", "t"), 0);
    EXPECT_EQ(r.runText("launch\n", "u"), 0);
    testing::internal::GetCapturedStderr();
    using L = engine::SystemLanguage;
    // LANG names an English locale, yet the first launch reports Unknown, so the machine's
    // language does not leak in. Each `locale` counts from the next launch, and the second text
    // starts at Unknown again.
    EXPECT_EQ(seen, (std::vector<L>{L::Unknown, L::Japanese, L::ChineseTraditional, L::Unknown}));
    // A LANG that was not set is removed again rather than left empty.
    if (before)
        ::setenv("LANG", saved.c_str(), 1);
    else
        ::unsetenv("LANG");
}

}  // namespace
