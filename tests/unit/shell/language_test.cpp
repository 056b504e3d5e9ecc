/*
 * Checks how the Language singleton settles on a language and what follows from it: the UI branch,
 * the default font, the string source and the stored preference. LoadLanguageText without an
 * argument takes a stored choice it knows and otherwise the device language, storing nothing; with
 * an index it applies a menu choice and stores it. The results are read back through global state
 * (Packages, Preferences, the log), so a World is built before Language is used.
 */
#include <gtest/gtest.h>

#include "shell/language.h"
#include "shell_world.h"

using shelltest::World;
using L = engine::SystemLanguage;

namespace {

// The toolkit may keep the trunk as "" or as its name.
std::string branchName() {
    auto b = ui::Packages::branch();
    return b.empty() ? std::string("主干") : b;
}

// One row of the start table: the stored choice and the device language go in, the other four
// fields are what must come out.
struct StartCase {
    const char* stored;  // nullptr: nothing stored
    L device;
    const char* language;
    const char* branch;
    const char* font;
    bool logsDevice;
};

class LanguageStart : public ::testing::TestWithParam<StartCase> {
protected:
    // gtest builds a new fixture for each row, so each row runs with its own World.
    World world;
};

TEST_P(LanguageStart, PicksStoredChoiceElseDevice) {
    const auto c = GetParam();
    // A null entry leaves the key unwritten, which is the state of a first start.
    if (c.stored) engine::Preferences::setString("Zarvo1Language", c.stored);
    engine::App::setSystemLanguage(c.device);
    Language::Instance().LoadLanguageText();

    EXPECT_EQ(Language::Instance().currentLanguage, c.language);
    EXPECT_EQ(branchName(), c.branch);
    EXPECT_EQ(ui::Packages::defaultFont(), c.font);
    // The device line is logged just when the stored value did not decide, so it shows which path
    // was taken.
    EXPECT_EQ(World::logged("当前设备语言："), c.logsDevice);
    // Only the language dialog stores a choice.
    EXPECT_EQ(engine::Preferences::getString("Zarvo1Language"), c.stored ? c.stored : "");
}

// "Français" is stored but not known, so the device language English wins and is logged. An
// Unknown device falls back to Chinese, which uses the trunk and its own font; the other languages
// use a branch and Arial.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageStart,
    ::testing::Values(StartCase{nullptr, L::Japanese, "Japan", "Japan", "Arial", true},
                      StartCase{"Korean", L::English, "Korean", "Korean", "Arial", false},
                      StartCase{"Français", L::English, "English", "English", "Arial", true},
                      StartCase{nullptr, L::Unknown, "Chinese", "主干", "UIQuillor_le2sd121", true},
                      StartCase{nullptr, L::Chinese, "Chinese", "主干", "UIQuillor_le2sd121", true},
                      StartCase{nullptr, L::ChineseTraditional, "TraditionalChinese", "TraditionalChinese", "Arial", true},
                      StartCase{nullptr, L::ChineseSimplified, "Chinese", "主干", "UIQuillor_le2sd121", true},
                      StartCase{nullptr, L::Korean, "Korean", "Korean", "Arial", true}));

TEST(LanguageStrings, TheCurrentLanguagesStringsAreTheSource) {
    World world;
    engine::App::setSystemLanguage(L::Japanese);
    Language::Instance().LoadLanguageText();
    EXPECT_EQ(ui::Packages::lookupString("greeting").value_or(""), "日");
}

TEST(LanguageChange, BackToChineseRestoresTrunkAndFont) {
    World world;
    auto& lang = Language::Instance();
    // Index 2 is English and 0 is Chinese. Going away first matters: the trunk and the font must
    // be set back, not merely left alone.
    lang.LoadLanguageText(2);
    EXPECT_EQ(branchName(), "English");
    EXPECT_EQ(ui::Packages::lookupString("greeting").value_or(""), "en");
    lang.LoadLanguageText(0);
    EXPECT_EQ(lang.currentLanguage, "Chinese");
    EXPECT_EQ(branchName(), "主干");
    EXPECT_EQ(ui::Packages::defaultFont(), "UIQuillor_le2sd121");
    EXPECT_EQ(engine::Preferences::getString("Zarvo1Language"), "Chinese");
    EXPECT_FALSE(lang.isFirstLand(false));
}

TEST(LanguageChange, AnIndexOutsideTheMenuIsIgnored) {
    World world;
    auto& lang = Language::Instance();
    // One index above the menu and one below it: neither changes the language nor writes the key.
    lang.LoadLanguageText(5);
    lang.LoadLanguageText(-1);
    EXPECT_EQ(lang.currentLanguage, "Chinese");
    EXPECT_FALSE(engine::Preferences::hasKey("Zarvo1Language"));
    EXPECT_TRUE(World::logged("language choice 5"));
}

TEST(LanguageFirstLand, SavesOnlyWhenAsked) {
    World world;
    auto& lang = Language::Instance();
    // The field is set directly, without loading, because isFirstLand(true) stores currentLanguage
    // as it stands. From then on a stored key exists and the answer is false.
    lang.currentLanguage = "Japan";
    EXPECT_TRUE(lang.isFirstLand(false));
    EXPECT_FALSE(engine::Preferences::hasKey("Zarvo1Language"));
    EXPECT_TRUE(lang.isFirstLand(true));
    EXPECT_EQ(engine::Preferences::getString("Zarvo1Language"), "Japan");
    EXPECT_FALSE(lang.isFirstLand(false));
}

TEST(LanguageRandom, IsAPermutation) {
    World world;
    EXPECT_TRUE(Language::Random(0).empty());
    EXPECT_TRUE(Language::Random(-3).empty());
    EXPECT_EQ(Language::Random(1), std::vector<int>{0});
    // The order is random, so the result is sorted first; equality with 0 to 5 then proves that
    // each index occurs exactly once.
    auto p = Language::Random(6);
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    Language::Instance().SetRecommendIdxList();
    EXPECT_TRUE(Language::Instance().recommendIdxList.empty());
}

}  // namespace
