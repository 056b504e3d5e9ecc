/*
 * Tests the data tables behind levels, endings, tips and messages, from parsing to lookup by
 * language. The Tables fixture loads both controllers, which hold the tables, and the lookups go
 * through them. The key helpers and parsers are tested directly on short texts, including broken
 * ones. Duplicates follow a different rule by table: the later ending replaces the earlier, while
 * for tips and messages the first record counts.
 */
#include <gtest/gtest.h>

#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/language.h"
#include "shell/tables.h"
#include "shell_world.h"

using shelltest::World;

namespace {

struct Tables : ::testing::Test {
    World world;
    void SetUp() override {
        world.load(World::scene("Core", {"GameController", "DataController"}));
        // A fatal failure in SetUp keeps the test body from running, so game() and data() never go
        // through a null pointer.
        ASSERT_NE(GameController::inst, nullptr);
        ASSERT_NE(DataController::inst, nullptr);
    }
    GameController& game() { return *GameController::inst; }
    DataController& data() { return *DataController::inst; }
};

TEST_F(Tables, LevelTableIsReadInFileOrder) {
    ASSERT_EQ(game().mLevelScenesList.size(), 5u);
    EXPECT_EQ(game().mLevelScenesList.front().SceneName, "Level_CanKuiDaShu");
    EXPECT_EQ(game().getLevelScenesName("21"), "Level_Hot");
    // An index that is not in the table gives an empty name, not an error.
    EXPECT_EQ(game().getLevelScenesName("41"), "");
}

TEST_F(Tables, TheLaterOfTwoEqualEndingsWins) {
    auto a = game().getAchievementsInfo("ADS_1");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->Content, "later ads");
    // An unknown ending gives an empty optional, so callers must check before they use the record.
    EXPECT_FALSE(game().getAchievementsInfo("ADS_-7").has_value());
}

TEST_F(Tables, TipsAndMessagesTakeTheFirstRecord) {
    // The number picks the tip: 1 is the nudge and 2 the way through. A level without a tip gives
    // an empty text.
    EXPECT_EQ(data().getLevelTip("cankuidashu", 1), "nudge·中");
    EXPECT_EQ(data().getLevelTip("cankuidashu", 2), "way·中");
    EXPECT_EQ(data().getLevelTip("hot", 1), "");
    EXPECT_EQ(data().getLocalValue("notice"), "Notice·中");
    EXPECT_EQ(data().getLocalValue("nothing"), "");
}

// One language with the message, level name and ending text expected in it.
struct ColumnCase {
    const char* language;
    const char* tip;
    const char* levelName;
    const char* ending;
};

class Columns : public Tables, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(Columns, FollowTheCurrentLanguage) {
    const auto c = GetParam();
    // Set after the tables have been loaded, so the column must be chosen at each lookup and not
    // once at load.
    Language::Instance().currentLanguage = c.language;
    EXPECT_EQ(data().getLocalValue("ads_1"), c.tip);
    EXPECT_EQ(data().getLevelName("ads_-1"), c.levelName);  // level key matched ignoring case
    auto rec = game().getAchievementsInfo("Hot_1");
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(Language::Instance().Achievements_lenguage(*rec, rec->Content), c.ending);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Columns,
    ::testing::Values(ColumnCase{"Chinese", "ads nudge·中", "Ads（中）", "hot win"},
                      ColumnCase{"Japan", "ads nudge·日", "Ads（日）", "hot win ja"},
                      ColumnCase{"English", "ads nudge·en", "Ads", "hot win en"},
                      ColumnCase{"TraditionalChinese", "ads nudge·繁", "Ads（繁）", "hot win tw"},
                      ColumnCase{"Korean", "ads nudge·한", "Ads（한）", "hot win ko"},
                      // Texts fall back to Korean; records keep the text they were given.
                      ColumnCase{"Klingon", "ads nudge·한", "Ads（中）", "hot win"}));

// The level key is the part after the first underscore, up to the next one if there is one, so
// "Level_Bird_Extra" gives "Bird". Without an underscore a scene has no key, but an ending name
// such as "Plain" is returned whole. Tip keys are put in lower case, the form the tip lookups use.
TEST(TableKeys, FollowTheSceneNameAndEndingFormats) {
    EXPECT_EQ(shell::levelKeyOfScene("Level_Bird"), "Bird");
    EXPECT_EQ(shell::levelKeyOfScene("Level_Bird_Extra"), "Bird");
    EXPECT_EQ(shell::levelKeyOfScene("NoPrefix"), "");
    EXPECT_EQ(shell::achievementKey("CanKuiDaShu", -2), "CanKuiDaShu_-2");
    EXPECT_EQ(shell::prefixOfAchievement("CanKuiDaShu_-2"), "CanKuiDaShu");
    EXPECT_EQ(shell::prefixOfAchievement("Plain"), "Plain");
    EXPECT_EQ(shell::tipKey("CanKuiDaShu", 1), "cankuidashu_1");
}

TEST(TableParse, SkipsBrokenRecordsWithALine) {
    World world;
    // Records are numbered from 0 in the log. Record 1 is a bare number and record 2 has a number
    // where a text is needed, so only record 0 is kept.
    auto rows = shell::parseLevelScenes(R"([{"Index":"1","SceneName":"Level_A"}, 7, {"Index":2}])", "fixture");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(World::logged("table \"fixture\", record 1: expected an object"));
    EXPECT_TRUE(World::logged("table \"fixture\", record 2, field \"Index\": expected a text"));
    // Valid JSON, but an object where a list is needed, so the whole table is refused and comes
    // back empty.
    EXPECT_TRUE(shell::parseAchievements("{}", "broken").empty());
    EXPECT_TRUE(World::logged("table \"broken\": expected a JSON list of records"));
}

TEST(TableParse, ATableReadAgainGivesTheSameRecordsAndItsFaultsAgain) {
    World world;
    const std::string clean = R"([{"Index":"1","SceneName":"Level_A"},{"Index":"2","SceneName":"Level_B"}])";
    const auto first = shell::parseLevelScenes(clean, "fixture");
    const auto again = shell::parseLevelScenes(clean, "fixture");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].SceneName, first[1].SceneName);
    // Another text under the same name is read for what it says.
    EXPECT_EQ(shell::parseLevelScenes(R"([{"Index":"3","SceneName":"Level_C"}])", "fixture").at(0).SceneName, "Level_C");
    // A faulty table is reported at every read.
    for (int i = 0; i < 2; ++i) {
        // Without this, the line logged by the first read would also satisfy the check for the
        // second.
        engine::Log::clearHistory();
        EXPECT_EQ(shell::parseLevelScenes(R"([7, {"Index":"4","SceneName":"Level_D"}])", "fixture").size(), 1u);
        EXPECT_TRUE(World::logged("table \"fixture\", record 0: expected an object")) << "read " << i;
    }
}

}  // namespace
