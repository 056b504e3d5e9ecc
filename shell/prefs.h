#pragma once
// One static property per stored key: `Prefs::TiLiNum()` reads, `Prefs::TiLiNum(5)`
// writes. Flags are stored as 1/0 and read true only for 1. Game-side classes
// live in the global namespace, as the levels name them.
#include <cstdint>
#include <string>

class Prefs {
public:
    static bool InitState();
    static void InitState(bool v);
    static std::string LevelsState();
    static void LevelsState(const std::string& v);
    static std::string AchievementsState();
    static void AchievementsState(const std::string& v);
    static std::string AchievementsIsNew();
    static void AchievementsIsNew(const std::string& v);
    static std::string LevelTipsState();
    static void LevelTipsState(const std::string& v);
    static bool IsStory01Played();
    static void IsStory01Played(bool v);
    static bool IsStory02Played();
    static void IsStory02Played(bool v);
    static bool IsStory03Played();
    static void IsStory03Played(bool v);
    static bool IsHelpPlayed();
    static void IsHelpPlayed(bool v);
    static bool IsXunZhangGet();
    static void IsXunZhangGet(bool v);
    static int TiLiNum();
    static void TiLiNum(int v);
    // Decimal text of a 64-bit count of seconds; "0" when missing.
    static std::string LifeTime();
    static void LifeTime(const std::string& v);
    static bool IsRated();
    static void IsRated(bool v);
    static std::string userID();
    static void userID(const std::string& v);
    static bool SoundEffectState();
    static void SoundEffectState(bool v);

    // A stored decimal text as a number: 0 and one log line when it is not one.
    static std::int64_t parseInt64(const std::string& text, const char* key);
};
