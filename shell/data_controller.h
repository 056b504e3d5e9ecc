#pragma once
// The player's progress over the preference store: stamina, level, ending and
// tip states, the first-run set-up and the one-second play-time loop; and the
// localised texts of the texts table.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/runtime.h"

class DataController : public engine::Component {
public:
    static DataController* inst;

    std::string TipsJson;
    std::string CurrentLanguage = "textChinese";
    std::int64_t lifeTime = 1;
    std::int64_t TheAwardTime = 300;
    std::int64_t awardTime = 0;
    // Assigned (not added to) by the stamina panel shown last.
    std::function<void()> ActionOneSecondPassed;
    std::function<void()> ActionTiLiChanged;

    static constexpr int kMaxTiLi = 200;

    void onCreate() override;
    void onDestroy() override;

    // First-run set-up when needed, then the play-time loop (its first turn at once).
    void InitGame(bool bFlag);

    int getTiLi() const;
    // False (and nothing else) when stamina would fall below 0.
    bool setTiLi(int changedValue);

    int getLevelState(int level) const;
    void setLevelState(int level, int state);
    void LevelPassed();
    bool getAchievementsState(const std::string& Index) const;
    void setAchievementsState(const std::string& Index, int state);
    int getAchievementsIsNew(const std::string& Index) const;
    void setAchievementsIsNew(const std::string& Index, int state);
    int getLevelTipsState(const std::string& Index) const;
    void setLevelTipsState(const std::string& Index, int state);

    std::int64_t getLifeTime() const { return lifeTime; }
    std::int64_t getAwardTime() const { return awardTime; }

    // Texts table, in the current language; "" when the key is missing.
    std::string getLevelTip(const std::string& levelKey, int index) const;
    std::string getLocalValue(const std::string& key) const;
    // The localised level name for an achievement key (level key matched ignoring case).
    std::string getLevelName(const std::string& Index) const;

    void updateTimeAsync();

    // A stored map as JSON: an empty object (and one log line) when it is not a map.
    static nlohmann::json readMap(const char* key);
    static void writeMap(const char* key, const nlohmann::json& map);

private:
    void playTimeTurn();
    engine::CancelToken loop_;
};
