// Round trips of the stored maps, the table records and the UI strings.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "shell/data_controller.h"
#include "shell/tables.h"
#include "ui/package.h"

namespace {

TEST(StoredMaps, CompactRoundTripWithNegativeValuesAndCjkKeys) {
    // The strings written below live in memory, and the store belongs to Preferences until the
    // last line replaces it.
    engine::Preferences::setStore(std::make_unique<engine::MemoryPrefStore>());
    nlohmann::json map = {{"ADS_-1", -1}, {"ADS_1", 0}, {"二哈_1", 1}};
    DataController::writeMap("AchievementsIsNew", map);
    // The text must match byte for byte. The nlohmann object sorts its keys by bytes, so "ADS_-1"
    // comes before "ADS_1" ('-' is 0x2D, '1' is 0x31) and the CJK key, whose UTF-8 starts above
    // 0x7F, comes last, written raw and not as an escape.
    EXPECT_EQ(engine::Preferences::getString("AchievementsIsNew"), R"({"ADS_-1":-1,"ADS_1":0,"二哈_1":1})");
    EXPECT_EQ(DataController::readMap("AchievementsIsNew"), map);

    // Readers take any order, white space and \u escapes.
    engine::Preferences::setString("LevelTipsState", "{ \"\\u4e8c\\u54c8_1\" : 2 ,\n \"ADS\": -1 }");
    auto back = DataController::readMap("LevelTipsState");
    EXPECT_EQ(back["二哈_1"], 2);
    EXPECT_EQ(back["ADS"], -1);

    // Not a map: empty, never a crash.
    for (const char* bad : {"[1,2]", "{\"a\":", "7", "\xff\xfe"}) {
        // In order: valid JSON of the wrong type, a truncated object, a bare number, and bytes
        // that are not UTF-8.
        engine::Preferences::setString("LevelsState", bad);
        EXPECT_TRUE(DataController::readMap("LevelsState").empty()) << bad;
    }
    engine::Preferences::setStore(nullptr);
}

TEST(TableRecords, MissingFieldsReadEmptyExtraFieldsAndBomAreIgnored) {
    engine::Log::setEcho(false);
    // The text starts with the three bytes of a UTF-8 BOM. The first row has an unknown array
    // field, the second lacks SceneName and Name.
    std::string text = "\xEF\xBB\xBF[{\"Index\":\"1\",\"SceneName\":\"Level_CanKuiDaShu\",\"Extra\":[1,2]},"
                       "{\"Index\":\"2\",\"Name_korean\":\"\\ud55c\"}]";
    auto rows = shell::parseLevelScenes(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].SceneName, "Level_CanKuiDaShu");
    EXPECT_EQ(rows[0].Name, "");
    EXPECT_EQ(rows[1].Index, "2");
    EXPECT_EQ(rows[1].Name_korean, "한");

    auto endings = shell::parseAchievements(R"([{"Index":"ADS_-1","Type":"0","isNew":true},{"Index":"ADS_1"}])");
    ASSERT_EQ(endings.size(), 2u);
    EXPECT_TRUE(endings[0].isNew);
    EXPECT_EQ(endings[1].Type, "");

    // Two ways to yield no rows: text that does not parse, and valid JSON whose top level is an
    // object instead of an array.
    EXPECT_TRUE(shell::parseLevelTips("not json").empty());
    EXPECT_TRUE(shell::parseLevelTips("{\"level\":\"x\"}").empty());
}

TEST(UiStrings, CommentsAndEntitiesInTheStringSource) {
    ui::Packages::reset();
    ASSERT_TRUE(ui::Packages::setStringSourceText(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <!-- the menu -->\n"
        "  <string name=\"a\">Tom &amp; Jerry</string>\n  <!-- <string name=\"b\">no</string> -->\n"
        "  <string name=\"c\">二哈</string>\n</resources>"));
    EXPECT_EQ(ui::Packages::lookupString("a"), "Tom & Jerry");
    // The entry for "b" stands inside an XML comment; nullopt tells a missing string apart from an
    // empty one.
    EXPECT_EQ(ui::Packages::lookupString("b"), std::nullopt);
    EXPECT_EQ(ui::Packages::lookupString("c"), "二哈");
    ui::Packages::reset();
}

}  // namespace
