/*
 * Runs DataController against a loaded scene and a preference store, covering stamina changes,
 * first-run set-up, unusable stored values, play-time awards and level progress. Tests of stored
 * state fill the store first and then call start(), which loads the scene and hands the stored
 * InitState flag to InitGame. After that they read the getters and the store, or move the clock
 * with world.seconds(). The controllers are reached through their static inst pointers, so nothing
 * may touch them before start().
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/prefs.h"

#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/prefs.h"
#include "shell_world.h"

using shelltest::World;

namespace {

struct Core : ::testing::Test {
    World world;
    // The ASSERT leaves only start() itself, before InitGame is reached; the calling test body
    // goes on. With init false the scene is loaded but InitGame is not run.
    void start(bool init = true) {
        world.load(World::scene("Core", {"GameController", "DataController"}));
        ASSERT_NE(DataController::inst, nullptr);
        if (init) DataController::inst->InitGame(Prefs::InitState());
    }
    DataController& data() { return *DataController::inst; }
};

// One call of setTiLi: the stamina before it, the change asked for, and what must follow.
struct TiLiCase {
    int stamina;
    int change;
    bool accepted;
    int after;
    int effect;  // 0: none shown
    bool announced;
};

class SetTiLi : public Core, public ::testing::WithParamInterface<TiLiCase> {};

TEST_P(SetTiLi, AppliesTheChange) {
    start();
    const auto c = GetParam();
    // Set after start(), because set-up on a fresh store writes 100 and would overwrite the case's
    // value.
    Prefs::TiLiNum(c.stamina);
    int announced = 0;
    data().ActionTiLiChanged = [&] { ++announced; };
    auto& game = *GameController::inst;
    // Cleared so that the checks below see only what this one setTiLi call shows.
    game.lastTiLiEffect = 0;
    game.tiliEffectsShown = 0;

    EXPECT_EQ(data().setTiLi(c.change), c.accepted);
    EXPECT_EQ(data().getTiLi(), c.after);
    EXPECT_EQ(game.tiliEffectsShown, c.effect ? 1 : 0);
    EXPECT_EQ(game.lastTiLiEffect, c.effect);
    EXPECT_EQ(announced, c.announced ? 1 : 0);
}

// Spending 5 from 3 is refused and leaves 3, while 5 from 5 may go down to exactly 0. Gains stop
// at 200: 198 + 5 gives 200, yet the effect still shows the full 5, and 10 added to a full 200 is
// accepted and announced too. A change of 0 is accepted and announced but shows no effect.
INSTANTIATE_TEST_SUITE_P(Cases, SetTiLi,
                         ::testing::Values(TiLiCase{3, -5, false, 3, 0, false}, TiLiCase{5, -5, true, 0, -5, true},
                                           TiLiCase{198, 5, true, 200, 5, true}, TiLiCase{200, 10, true, 200, 10, true},
                                           TiLiCase{42, 0, true, 42, 0, true}));

TEST_F(Core, FirstRunWritesEveryDefault) {
    // A key that set-up does not own; it must come through unchanged.
    engine::Preferences::setString("userID", "kept");
    start();
    EXPECT_EQ(engine::Preferences::getInt("InitState"), 1);
    EXPECT_EQ(Prefs::TiLiNum(), 100);
    EXPECT_EQ(Prefs::LifeTime(), "1");
    for (auto key : {"IsStory01Played", "IsStory02Played", "IsStory03Played", "IsHelpPlayed", "IsXunZhangGet", "IsRated"}) {
        EXPECT_TRUE(engine::Preferences::hasKey(key)) << key;
        EXPECT_EQ(engine::Preferences::getInt(key), 0) << key;
    }
    // Compared as text, so the order of the keys and the absence of spaces count as well as the
    // values.
    EXPECT_EQ(Prefs::LevelsState(),
              R"({"Level_ADS":4,"Level_CanKuiDaShu":1,"Level_HaveARest":4,"Level_Hot":0,"Level_ZiHuaXiang":4})");
    EXPECT_EQ(Prefs::AchievementsState(), R"({"ADS_1":0,"CanKuiDaShu_-1":0,"CanKuiDaShu_1":0,"Hot_1":0,"ZiHuaXiang_1":0})");
    EXPECT_EQ(Prefs::AchievementsIsNew(), Prefs::AchievementsState());
    EXPECT_EQ(Prefs::LevelTipsState(), R"({"ADS":0,"CanKuiDaShu":0,"Hot":0,"ZiHuaXiang":0})");
    EXPECT_EQ(engine::Preferences::getString("userID"), "kept");
    EXPECT_FALSE(engine::Preferences::hasKey("Zarvo1Language"));
    // The in-memory play time has counted its first second already.
    EXPECT_EQ(data().getLifeTime(), 1);
    // The 300-second countdown less the one second already counted.
    EXPECT_EQ(data().getAwardTime(), 299);
}

struct ResetCase {
    bool initFlagStored;
    bool hasXunZhang;
    bool resets;
};

class SetUp : public Core, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(SetUp, RunsWhenAKeyIsMissingOrTheFlagIsOff) {
    const auto c = GetParam();
    engine::Preferences::setInt("InitState", c.initFlagStored ? 1 : 0);
    if (c.hasXunZhang) engine::Preferences::setInt("IsXunZhangGet", 1);
    // 7 differs from the set-up value of 100, so the stamina after start() tells whether set-up
    // ran.
    Prefs::TiLiNum(7);
    start();
    EXPECT_EQ(Prefs::TiLiNum(), c.resets ? 100 : 7);
}

// Set-up is skipped only when both the flag is on and IsXunZhangGet is present; lacking either one
// brings the stamina back to 100.
INSTANTIATE_TEST_SUITE_P(Cases, SetUp,
                         ::testing::Values(ResetCase{true, true, false}, ResetCase{true, false, true},
                                           ResetCase{false, true, true}));

struct DroppedCase {
    const char* key;
    const char* bad;  // its stored value, unusable
};

class DroppedKey : public Core, public ::testing::WithParamInterface<DroppedCase> {};

// A player's store in which one key is unusable: that key reads its first-run
// value, and the rest of the progress stays (no set-up runs).
TEST_P(DroppedKey, ReadsItsFirstRunValue) {
    const auto c = GetParam();
    // mkdtemp replaces the X's in place, so it needs a writable string, and dir holds the real
    // name afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / "tailwag-dropped-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const auto file = std::filesystem::path(dir) / "prefs.json";
    // Values of a store in progress, with both InitState and IsXunZhangGet present so that start()
    // has no reason to run set-up.
    nlohmann::json played = {{"InitState", 1},           {"IsXunZhangGet", 0}, {"IsHelpPlayed", 1},
                             {"IsStory01Played", 1},     {"TiLiNum", 37},      {"LifeTime", "630"},
                             {"LevelsState", R"({"Level_ADS":1,"Level_CanKuiDaShu":1,"Level_HaveARest":1,"Level_Hot":1,"Level_ZiHuaXiang":4})"},
                             {"AchievementsState", R"({"ADS_1":1})"}};
    std::string text = played.dump();
    const std::string good = played.at(c.key).dump();
    // The bad value is spliced into the text as raw JSON. The 3 covers two quotes and a colon: for
    // TiLiNum, "TiLiNum":37 is 7 + 3 + 2 = 12 characters, replaced by "TiLiNum":57.0.
    text.replace(text.find("\"" + std::string(c.key) + "\":" + good), std::string(c.key).size() + 3 + good.size(),
                 "\"" + std::string(c.key) + "\":" + c.bad);
    { std::ofstream(file, std::ios::binary) << text; }
    // Must be in place before start(), since InitGame works on the current store.
    engine::Preferences::setStore(std::make_unique<engine::FilePrefStore>(file));
    start();

    // The first-run values, from the set-up of a first run on an empty store.
    auto firstRun = [] {
        engine::Preferences::setStore(std::make_unique<engine::MemoryPrefStore>());
        DataController::inst->InitGame(false);
        return engine::Preferences::store().entries();
    };
    // Copied before firstRun(), which replaces the file store with an empty one in memory.
    const auto read = engine::Preferences::store().entries();
    const auto first = firstRun();
    for (const auto& [key, value] : played.items()) {
        SCOPED_TRACE(key);
        // The dropped key must be present too, holding its first-run value, not merely absent.
        ASSERT_TRUE(read.count(key));
        if (key == c.key)
            EXPECT_EQ(read.at(key), first.at(key));
        else if (value.is_string())
            EXPECT_EQ(read.at(key), engine::PrefStore::Value(value.get<std::string>()));
        else
            EXPECT_EQ(read.at(key), engine::PrefStore::Value(value.get<int>()));
    }
    std::filesystem::remove_all(dir);
}

// Each bad value is valid JSON of an unusable type: LevelsState, for one, is a bare object where a
// string is stored. A null IsXunZhangGet must not pass for a missing key, or set-up would reset
// the stamina of 37. The keys serve as test names, so they must be unique here.
INSTANTIATE_TEST_SUITE_P(Cases, DroppedKey,
                         ::testing::Values(DroppedCase{"TiLiNum", "57.0"}, DroppedCase{"InitState", "true"},
                                           DroppedCase{"IsXunZhangGet", "null"}, DroppedCase{"IsHelpPlayed", "1.0"},
                                           DroppedCase{"LifeTime", "[630]"},
                                           DroppedCase{"LevelsState", R"({"Level_ADS":1})"}),
                         [](const auto& info) { return std::string(info.param.key); });

// Start counts second 1, so 298 whole ticks reach 299 and the next one reaches 300. The half
// second keeps the checks away from the tick boundary. The callback is set after start() and
// therefore sees 299 ticks, not 300.
TEST_F(Core, AwardsFiveEveryThreeHundredSecondsOfPlay) {
    start();
    int seconds = 0;
    data().ActionOneSecondPassed = [&] { ++seconds; };
    world.seconds(298.5);
    EXPECT_EQ(Prefs::TiLiNum(), 100);
    world.seconds(1.0);  // the 300th second of play
    EXPECT_EQ(Prefs::TiLiNum(), 105);
    EXPECT_EQ(data().getAwardTime(), 300);
    EXPECT_EQ(Prefs::LifeTime(), "300");
    EXPECT_EQ(seconds, 299);
}

// The stored 630 becomes 631 at start, and the next multiple of 300 is 900, which is 269 ticks
// away instead of 299.
TEST_F(Core, StoredPlayTimeMovesTheFirstAwardForward) {
    engine::Preferences::setInt("InitState", 1);
    engine::Preferences::setInt("IsXunZhangGet", 0);
    Prefs::TiLiNum(50);
    Prefs::LifeTime("630");
    start();
    EXPECT_EQ(data().getLifeTime(), 631);
    world.seconds(268.5);
    EXPECT_EQ(Prefs::TiLiNum(), 50);
    // The countdown began at 299 on this start and has lost 268, whatever the stored time; the
    // award itself follows the total play time.
    EXPECT_EQ(data().getAwardTime(), 31);
    world.seconds(1.0);
    EXPECT_EQ(Prefs::TiLiNum(), 55);
    EXPECT_EQ(data().getAwardTime(), 300);
    EXPECT_EQ(Prefs::LifeTime(), "900");
    world.seconds(1.0);
    EXPECT_EQ(data().getAwardTime(), 299);
}

// These values are proper strings with bad content, so they are not replaced by first-run values:
// the number counts as 0 and the maps as empty.
TEST_F(Core, DamagedStoreReadsAsZeroAndEmpty) {
    engine::Preferences::setInt("InitState", 1);
    engine::Preferences::setInt("IsXunZhangGet", 0);
    Prefs::LifeTime("12abc");
    engine::Preferences::setString("LevelsState", "{not json");
    engine::Preferences::setString("AchievementsState", "[1,2]");
    start();
    EXPECT_EQ(data().getLifeTime(), 1);
    EXPECT_TRUE(World::logged("\"LifeTime\" is not a number"));
    EXPECT_FALSE(World::logged("12abc"));  // the key is named, never its value
    EXPECT_EQ(data().getLevelState(1), 0);
    EXPECT_TRUE(World::logged("\"LevelsState\" is not a map"));
    EXPECT_FALSE(data().getAchievementsState("ADS_1"));
    // Writing to the unusable map starts from an empty one, so the new entry is all that is
    // stored.
    data().setAchievementsState("ADS_1", 1);
    EXPECT_EQ(Prefs::AchievementsState(), R"({"ADS_1":1})");
}

struct StoredPlayTime : Core, ::testing::WithParamInterface<const char*> {};

TEST_P(StoredPlayTime, OutOfRangeCountsFromZero) {
    engine::Preferences::setInt("InitState", 1);
    engine::Preferences::setInt("IsXunZhangGet", 0);
    Prefs::LifeTime(GetParam());
    start();
    EXPECT_EQ(data().getLifeTime(), 1);
    EXPECT_TRUE(World::logged("\"LifeTime\" is out of range"));
    // 29 whole ticks on top of the second counted at start make 30.
    world.seconds(29.5);
    EXPECT_EQ(Prefs::LifeTime(), "30");
}

// The first value is the largest signed 64-bit integer, where one more second would overflow; the
// second lies 807 below it, and the third is negative.
INSTANTIATE_TEST_SUITE_P(Core, StoredPlayTime,
                         ::testing::Values("9223372036854775807", "9223372036854775000", "-5"));

TEST_F(Core, WinningOpensTheNextLevelExceptAfterTheLast) {
    start();
    auto& game = *GameController::inst;
    game.mLevelScenes = game.mLevelScenesList[2];  // index 20
    ASSERT_EQ(game.getCurrentLevelIndex(), 20);
    EXPECT_EQ(data().getLevelState(21), 0);
    data().LevelPassed();
    EXPECT_EQ(data().getLevelState(21), 1);

    // After the last level the whole stored text must stay the same, so no entry for a further
    // level may appear.
    game.mLevelScenes = game.mLevelScenesList[4];  // index 40
    std::string before = Prefs::LevelsState();
    data().LevelPassed();
    EXPECT_EQ(Prefs::LevelsState(), before);
}

// Without an entered level the index falls back to 0 and a message is logged.
TEST_F(Core, CurrentLevelIndexBeforeAnyLevelIsZero) {
    start();
    EXPECT_EQ(GameController::inst->getCurrentLevelIndex(), 0);
    EXPECT_TRUE(World::logged("no level has been entered"));
}

// A set changes one entry and leaves its neighbours, and negative values are kept. An unknown name
// or level index reads as 0.
TEST_F(Core, MapSettersAddAndKeepOtherEntries) {
    start();
    data().setAchievementsIsNew("Hot_1", -1);
    data().setLevelTipsState("Hot", 2);
    EXPECT_EQ(data().getAchievementsIsNew("Hot_1"), -1);
    EXPECT_EQ(data().getAchievementsIsNew("ADS_1"), 0);
    EXPECT_EQ(data().getLevelTipsState("Hot"), 2);
    EXPECT_EQ(data().getLevelTipsState("Missing"), 0);
    EXPECT_EQ(data().getLevelState(99), 0);
}

}  // namespace
