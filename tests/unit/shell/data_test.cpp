// Checks of the shipped data: the three tables, the UI strings and the entry scene.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/tables.h"
#include "shell_world.h"
#include "ui/package_desc.h"

using shelltest::World;

namespace {

// Compares the data files under the assets folder with one hand-written list, levels(), which
// gives the 40 level keys in play order and the ending ids of each. The tables go through the
// shell's own parsers, and the expected record keys are built with its own key functions. Lookups
// find what is missing, and comparing the counts finds what is surplus. The remaining tests check
// the maps a first run creates, the texts of both UI packages in five languages and the sounds
// listed in the entry scene.
const std::filesystem::path kAssets = TAILWAG_ASSETS_DIR;

// A file that cannot be opened gives an empty string, not an error. The callers notice it later:
// nlohmann's parse throws on empty text and pugixml's load_string reports failure.
std::string readAsset(const std::string& rel) {
    std::ifstream in(kAssets / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Play order of the levels and the ending ids of each.
const std::vector<std::pair<std::string, std::vector<int>>>& levels() {
    // Id 1 is in each set and the others are negative; the endings test relies on that sign.
    static const std::vector<int> w = {1}, l1 = {1, -1}, l2 = {1, -1, -2}, l3 = {1, -1, -2, -3}, l4 = {1, -1, -2, -3, -4};
    // The order matters: the entry at position i is level i + 1.
    static const std::vector<std::pair<std::string, std::vector<int>>> all = {
        {"CanKuiDaShu", l2},   {"ADS", l2},          {"Audio", w},          {"Bager", l2},        {"BeautifulGirl", l1},
        {"BeerAndCoffe", l2},  {"BingXiangCangGou", l1}, {"Bird", l1},       {"CanJiaoJi", l2},    {"ChuWuGuan", l2},
        {"CleanShit", l3},     {"ClearObjects", l2}, {"DaoDian", l1},       {"DogInAir", l2},     {"DropFromHigh", l2},
        {"FangShai", l2},      {"FindPicture", l1},  {"Fountain", l2},      {"GouLiangSaLe", l1}, {"HaveARest", l2},
        {"Hot", l2},           {"IceCream", l2},     {"Iphone", l2},        {"JiHeJiGuan", l1},   {"KouXiangTang", l1},
        {"LaoShuJia", l2},     {"LiuYiLiu", l3},     {"MaJiangGou", l2},    {"MagicSister", l1},  {"MengLu", l1},
        {"PoDongNiuZaiKu", l1}, {"QianTiao", l3},    {"RedGreenLight", l1}, {"TianQiYuGao", l3},  {"WaitSisiter", l1},
        {"WuRenJi", l1},       {"YuMao", l4},        {"ZhenTou", l1},       {"ZhenXianBao", l2},  {"ZiHuaXiang", l1}};
    return all;
}

// Takes one record's texts by reference and names an empty one by its position. Callers pass the
// unsuffixed text first, then Japanese, English, traditional Chinese and Korean, so "language
// column 2" means English.
template <class... S>
void allFilled(const std::string& where, const S&... texts) {
    int i = 0;
    for (const std::string* t : {&texts...}) {
        EXPECT_FALSE(t->empty()) << where << ", language column " << i;
        ++i;
    }
}

TEST(ShippedData, LevelTableHoldsEveryLevelInPlayOrder) {
    auto rows = shell::parseLevelScenes(readAsset("text/LevelScenes.json"));
    // Fatal on purpose: the loop indexes levels() by row, and a longer table would read past its
    // end.
    ASSERT_EQ(rows.size(), levels().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        EXPECT_EQ(r.Index, std::to_string(i + 1));
        EXPECT_EQ(r.SceneName, "Level_" + levels()[i].first);
        // The scene name must also lead back to the key: Level_Hot gives Hot.
        EXPECT_EQ(shell::levelKeyOfScene(r.SceneName), levels()[i].first);
        allFilled(r.SceneName, r.Name, r.Name_japan, r.Name_english, r.Name_traditionalChinese, r.Name_korean);
    }
}

TEST(ShippedData, EndingsTableHoldsEveryEnding) {
    auto rows = shell::parseAchievements(readAsset("text/Achievements.json"));
    // The map points into rows, so rows must not change while it is in use.
    std::map<std::string, const Achievements*> byKey;
    for (auto& r : rows) {
        // emplace refuses a key that is already there, which exposes two records for one ending.
        EXPECT_TRUE(byKey.emplace(r.Index, &r).second) << "two records for " << r.Index;
    }
    std::size_t wanted = 0;
    for (auto& [key, ids] : levels()) {
        for (int id : ids) {
            ++wanted;
            auto k = shell::achievementKey(key, id);
            auto it = byKey.find(k);
            if (it == byKey.end()) {
                ADD_FAILURE() << "no ending record " << k;
                continue;
            }
            const auto& r = *it->second;
            // Comparing the two truths checks both directions: id -1 must have Type "0", and id 1
            // must not.
            EXPECT_EQ(r.Type == "0", id < 0) << k << " Type \"" << r.Type << "\"";
            EXPECT_EQ(r.TipURL.rfind("ui://", 0), 0u) << k;
            allFilled(k, r.Content, r.Content_japan, r.Content_english, r.Content_traditionalChinese, r.Content_korean);
        }
    }
    // All wanted keys were looked up and duplicates reported, so equal counts leave no room for a
    // record that levels() does not know.
    EXPECT_EQ(rows.size(), wanted);
    // By number of endings: 1 level with one, 16 with two, 18 with three, 4 with four and 1 with
    // five make 1 + 32 + 54 + 16 + 5 = 108.
    EXPECT_EQ(wanted, 108u);
}

TEST(ShippedData, TextsTableHoldsBothTipsAndEveryMessage) {
    auto rows = shell::parseLevelTips(readAsset("text/textChinese.json"));
    std::map<std::string, const LevelTips*> byKey;
    // A repeated key is silently skipped here but still counts in rows.size(), so the comparison
    // at the end catches it.
    for (auto& r : rows) byKey.emplace(r.level, &r);
    std::vector<std::string> keys;
    for (auto& [key, ids] : levels()) {
        keys.push_back(shell::tipKey(key, 1));
        keys.push_back(shell::tipKey(key, 2));
    }
    for (auto m :
         {"notice", "ItemsMoreThanFour", "areYouSureToDropIt", "cannotopenbaoxiangui", "notenoughmoney", "cannotopenpage"})
        keys.push_back(m);
    for (auto& k : keys) {
        auto it = byKey.find(k);
        if (it == byKey.end()) {
            ADD_FAILURE() << "no text record " << k;
            continue;
        }
        const auto& r = *it->second;
        allFilled(k, r.tip, r.tip_japane, r.tip_english, r.tip_traditionalChinese, r.tip_korean);
    }
    // Two tips for each of 40 levels and six messages make 86.
    EXPECT_EQ(rows.size(), keys.size());
}

TEST(ShippedData, FirstRunMapsCoverEveryLevelAndEnding) {
    World world(kAssets);
    world.load(World::scene("Core", {"GameController", "DataController"}));
    // Writes the first-run maps that the lines below read back; it needs the Core scene loaded
    // first, which provides inst.
    DataController::inst->InitGame(false);
    auto levelsMap = DataController::readMap("LevelsState");
    auto endings = DataController::readMap("AchievementsState");
    auto tips = DataController::readMap("LevelTipsState");
    EXPECT_EQ(levelsMap.size(), 40u);
    EXPECT_EQ(endings.size(), 108u);
    // Same keys and same values, not just the same size.
    EXPECT_EQ(DataController::readMap("AchievementsIsNew"), endings);
    EXPECT_EQ(tips.size(), 40u);
    for (auto& [key, ids] : levels()) EXPECT_TRUE(tips.contains(key)) << key;
    EXPECT_EQ(DataController::inst->getLevelState(1), 1);
    EXPECT_EQ(DataController::inst->getLevelState(21), 0);
    EXPECT_EQ(DataController::inst->getLevelState(2), 4);
}

// Gathers the string keys of all items' children that carry a text. Load errors fail the calling
// test, and a package without a description gives an empty set.
std::set<std::string> textKeys(const std::string& package) {
    std::vector<std::string> errors;
    auto desc = ui::desc::loadPackage(kAssets / "packages" / package, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    std::set<std::string> keys;
    if (!desc) return keys;
    for (auto& item : desc->items)
        for (auto& c : item.children)
            if (c.text) keys.insert(c.text->key);
    return keys;
}

TEST(ShippedData, UiStringsHoldEveryTextOfBothPackages) {
    auto keys = textKeys("UIQuillor");
    auto more = textKeys("RulesFit");
    keys.insert(more.begin(), more.end());
    for (auto lang : {"Chinese", "Japan", "English", "TraditionalChinese", "Korean"}) {
        pugi::xml_document doc;
        std::string file = std::string("text/") + lang + ".xml";
        ASSERT_TRUE(doc.load_string(readAsset(file).c_str())) << file;
        auto root = doc.child("resources");
        ASSERT_TRUE(root) << file << ": no \"resources\" root";
        // Strings that no package uses are allowed; only a missing or empty text for a used key
        // fails.
        std::map<std::string, std::string> strings;
        for (auto s : root.children("string")) strings[s.attribute("name").as_string()] = s.text().as_string();
        for (auto& k : keys) {
            auto it = strings.find(k);
            EXPECT_TRUE(it != strings.end() && !it->second.empty()) << file << ": no text for \"" << k << "\"";
        }
    }
}

TEST(ShippedData, EntrySceneHoldsEverySound) {
    auto scene = nlohmann::json::parse(readAsset("scenes/Enter.json"));
    // Points into `scene`, which must stay unchanged while this is used; it stays null if no
    // object has the component.
    const nlohmann::json* sound = nullptr;
    for (auto& o : scene["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "soundController") sound = &c["fields"];
    ASSERT_NE(sound, nullptr);
    std::set<std::string> names;
    for (auto& e : (*sound)["sound_List"]) {
        names.insert(e["soundName"].get<std::string>());
        // The clip path follows from the name: win must play audio/win.wav.
        EXPECT_EQ(e["audioClip"], "audio/" + e["soundName"].get<std::string>() + ".wav");
    }
    // Being a set, names counts distinct sounds, so a repeated entry cannot make up for a missing
    // one.
    EXPECT_EQ(names.size(), 37u);
    EXPECT_TRUE((*sound)["soundIsOn"].get<bool>());
    for (auto n : {"itemClicked", "win", "over", "end", "clockDi", "x", "UFOEffect"}) EXPECT_TRUE(names.count(n)) << n;
}

}  // namespace
