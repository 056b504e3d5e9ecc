// The runner's level commands on the test level: what they refuse, and how.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "bind_packages.h"
#include "ending_commands.h"
#include "random_commands.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "level/level_controller.h"
#include "level_commands.h"
#include "runner/runner.h"
#include "tests/fixture/fixture_game_boot.h"

namespace {

// Ends with a newline so that a row's script can be appended straight after it; its first line
// then runs inside level 1.
const char* kEnter = "pref InitState 1\npref IsXunZhangGet 0\npref IsHelpPlayed 1\nlaunch\nwait 4.1\nlevel 1\n";

// Runs a whole script in this process and returns the runner's result code, with everything
// written to stderr in *err. `more` runs after the level commands are added and before the script
// starts, so a test can add commands of its own for its script to use.
int run(const std::string& text, std::string* err, const std::function<void(runner::Runner&)>& more = {}) {
    bindGamePackages();
    runner::Options opt;
    opt.assets = TAILWAG_ASSETS_DIR;
    runner::Runner r(opt);
    r.setBoot([](runner::Runner& run) { return bootFixtureGame(run.options().assets); });
    app::addLevelCommands(r);
    if (more) more(r);
    std::ostringstream out;
    // `out` is local, so the old buffer has to go back before the return; otherwise std::cout
    // would keep writing into a destroyed stream.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    // The capture is ended by GetCapturedStderr below, which is why the code is held in `rc` first
    // instead of being returned directly.
    testing::internal::CaptureStderr();
    const int rc = r.runText(text, "t.scenario");
    *err = testing::internal::GetCapturedStderr();
    std::cout.rdbuf(old);
    return rc;
}

// In the table, rc 2 marks a line that is wrong in itself, such as a word where a number belongs
// or an unknown text key. rc 1 marks a well-formed line that the level table or the state of the
// game doesn't satisfy.
struct Refusal {
    const char* script;
    int rc;
    // Looked up as a substring of stderr, so a row needs only the telling part of the message.
    const char* message;
};

class LevelCommands : public ::testing::TestWithParam<Refusal> {};

TEST_P(LevelCommands, RefuseWithAClearMessage) {
    std::string err;
    EXPECT_EQ(run(std::string(kEnter) + GetParam().script, &err), GetParam().rc) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

// Some rows need their earlier lines to succeed. The first "pan left" goes through and hides
// BtnLeft, so only the second is refused. In the backpack row nothing waits after the tap, and the
// entry still reads "ball1?", which doesn't match "ball1".
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCommands,
    ::testing::Values(Refusal{"level x\n", 2, "'level' takes a level number, got 'x'"},
                      Refusal{"level 99\n", 1, "expected level 99 in the level table, got none"},
                      Refusal{"pan up\n", 2, "'pan' takes left or right"},
                      Refusal{"pan left\npan left\n", 1, "expected BtnLeft shown for a pan left, got it hidden"},
                      Refusal{"tap **/bone1\n", 1, "expected **/bone1 on the screen for a tap, got it off the screen"},
                      Refusal{"tap **/ball1\ntap **/ball2\nwait 0.5\ndrag **/BackPack/ball1 **/Content/box\npan left\n", 1,
                              "expected BtnLeft to take the tap, got it covered by imgBlock"},
                      Refusal{"hover **/box\n", 1, "'hover' needs a held touch"},
                      Refusal{"tap **/ball1\nexpect backpack ball1\n", 1, "expected backpack ball1, got ball1?"},
                      Refusal{"expect message \"notice\"\n", 1, "got none"},
                      Refusal{"expect message \"no such key\"\n", 2, "the texts table has no text for 'no such key'"},
                      Refusal{"expect blocked\n", 1, "expected the level blocked, got it open"},
                      Refusal{"expect playing **/box selected\n", 1, "expected selected playing on **/box, got it stopped"},
                      Refusal{"expect stopped **/box nothing\n", 1, "expected a transition nothing on **/box, got none"}));

// Leaves out kEnter: the game is launched but no level is entered.
TEST(LevelCommandsOutsideALevel, NeedALevelBeingPlayed) {
    std::string err;
    EXPECT_EQ(run("launch\nexpect backpack\n", &err), 1);
    EXPECT_NE(err.find("'expect backpack' needs a level being played, got none"), std::string::npos) << err;
}

}  // namespace

namespace {

// The regression's checks after an ending: the record, then Back with nothing
// of the level acting afterwards. A sound that outlives the level is caught.
const char* kWin = "show **/bone2\ntap **/bone2\nwait 0.6\nshow **/Content/dog\ndrag **/BackPack/bone2 **/Content/dog\nwait ending\nwait 1.5\n"
                   "expect dialog win\nexpect recorded\n";

int runWithEndings(const std::string& text, std::string* err) {
    return run(text, err, [](runner::Runner& r) {
        app::addEndingCommands(r);
        // A step of the level left running past its end, as a fault would leave it.
        r.addCommand("straysound", [](runner::Runner&, const runner::Line&) {
            // Sounds 3 s after the command, when the script has already moved on to `leave`; the
            // check there has to listen at least that long to catch it.
            engine::Async::delay(std::chrono::milliseconds(3000), [] { engine::Audio::playOneShot({"dog2", ""}); });
        });
    });
}

// The two scripts differ only in the `straysound` line, so the second run shows that the first
// passes because the level is quiet and not because `leave` misses sounds.
TEST(LeaveAfterAnEnding, PassesWhenTheLevelIsQuietAndCatchesAStraySound) {
    std::string err;
    EXPECT_EQ(runWithEndings(std::string(kEnter) + kWin + "leave\nexpect scene Main\n", &err), 0) << err;
    EXPECT_EQ(runWithEndings(std::string(kEnter) + kWin + "straysound\nleave\n", &err), 1) << err;
    EXPECT_NE(err.find("expected no sound after Back, got \"dog2\""), std::string::npos) << err;
}

}  // namespace

namespace {

// The ending commands are added as well, since these scripts also use `wait ending` and `expect
// dialog`.
int runWithRandom(const std::string& text, std::string* err) {
    return run(text, err, [](runner::Runner& r) {
        app::addEndingCommands(r);
        app::addRandomCommands(r);
        // The input block put up with nothing to take it down, as a fault would leave it.
        r.addCommand("stuck", [](runner::Runner&, const runner::Line&) {
            // Nothing unlocks the level again. With no level frame found, the command does
            // nothing.
            if (auto* frame = engine::findFirst<LevelController>()) frame->lockLevel();
        });
    });
}

TEST(RandomPlay, AWayOnIsOnlyMissingUnderTheBlockWithNothingToPress) {
    std::string err;
    // The winning page plays under the block before the dialog comes: the way on is the dialog.
    const std::string drop = "show **/bone2\ntap **/bone2\nwait 0.6\nshow **/Content/dog\ndrag **/BackPack/bone2 **/Content/dog\n";
    // `expect way on` has to sit out the block here: the level is blocked just after the drop, and
    // the win dialog is up once the command passes.
    EXPECT_EQ(runWithRandom(std::string(kEnter) + drop + "expect blocked\nexpect way on\nexpect dialog win\n", &err), 0) << err;
    // With a bound of 0 there is no time to wait, so the dialog must already count as the way on.
    EXPECT_EQ(runWithRandom(std::string(kEnter) + drop + "wait ending\nwait 1.5\nexpect way on 0\n", &err), 0) << err;
    // A block that never goes fails once the bound has passed.
    EXPECT_EQ(runWithRandom(std::string(kEnter) + "stuck\nexpect way on 2\n", &err), 1) << err;
    EXPECT_NE(err.find("expected a way on within 2 s, got Level_CanKuiDaShu under its input block with nothing to press"),
              std::string::npos)
        << err;
    // Without a number the bound falls back to 30 s.
    EXPECT_EQ(runWithRandom(std::string(kEnter) + "stuck\nexpect way on\n", &err), 1) << err;
    EXPECT_NE(err.find("expected a way on within 30 s"), std::string::npos) << err;
}

TEST(WaitEnding, SaysHowLongItWaited) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Neither script plays anything after entering the level, so no ending comes and the wait runs
    // out. The first line checks the default of 10 s, the second that a given bound is used and
    // printed as written, 2.5.
    for (const Case& c : {Case{"wait ending\n", "expected an ending within 10 s, got none"},
                          Case{"wait ending 2.5\n", "expected an ending within 2.5 s, got none"}}) {
        SCOPED_TRACE(c.line);
        std::string err;
        EXPECT_EQ(runWithEndings(std::string(kEnter) + c.line, &err), 1) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// Unlike the tests on kEnter, no `level` line comes before `random`. Afterwards the game must
// offer a way on within the default bound, and the store must still be valid.
TEST(RandomPlay, PlaysTheLevelAndLeavesAValidStore) {
    std::string err;
    EXPECT_EQ(runWithRandom("pref InitState 1\npref IsHelpPlayed 1\npref TiLiNum 200\nlaunch\nwait 4.1\n"
                            "random 1 300\nexpect way on\nexpect store valid\n",
                            &err),
              0)
        << err;
}

}  // namespace
