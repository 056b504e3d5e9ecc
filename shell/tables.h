#pragma once
// Records of the three text tables and the key formats that tie them together.
// Level table "LevelScenes", endings table "Achievements", texts table
// "textChinese": JSON lists of records whose values are texts (isNew a bool).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelScenes {
    std::string Index;
    std::string SceneName;
    std::string Name;
    std::string Name_japan;
    std::string Name_english;
    std::string Name_traditionalChinese;
    std::string Name_korean;
};

struct Achievements {
    std::string Index;
    std::string LevelScene;
    std::string Type;
    std::string TipURL;
    std::string Content;
    std::string Content_japan;
    std::string Content_english;
    std::string Content_traditionalChinese;
    std::string Content_korean;
    bool isNew = false;
};

struct LevelTips {
    std::string level;
    std::string tip;
    std::string tip_japane;
    std::string tip_english;
    std::string tip_traditionalChinese;
    std::string tip_korean;
};

namespace shell {

// Each parse keeps the records it can read; a record or field of the wrong
// shape is skipped with one log line naming the table, the record and the field.
std::vector<LevelScenes> parseLevelScenes(std::string_view json, std::string_view table = "LevelScenes");
std::vector<Achievements> parseAchievements(std::string_view json, std::string_view table = "Achievements");
std::vector<LevelTips> parseLevelTips(std::string_view json, std::string_view table = "textChinese");

// The second "_"-separated part of a scene name ("Level_Bird" -> "Bird"); "" when there is none.
std::string levelKeyOfScene(std::string_view sceneName);
// The part of an achievement key before its first "_" (the whole key without one).
std::string prefixOfAchievement(std::string_view achievementKey);
std::string achievementKey(std::string_view levelKey, int endingId);
std::string tipKey(std::string_view levelKey, int tip);
std::string lowerAscii(std::string_view s);

}  // namespace shell
