#pragma once
// The persistent owner of the tables and of scene changes.
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "shell/tables.h"

class GameController : public engine::Component {
public:
    static GameController* inst;

    std::string LevelScenesJson;
    std::string AchievementsJson;
    std::vector<LevelScenes> mLevelScenesList;
    // The level being played; set when a level is entered.
    std::optional<LevelScenes> mLevelScenes;
    int currentAchievementIndex = 0;
    bool isTiliReward = false;
    int tipsIndex = 0;
    bool isFromStoryList = false;

    void onCreate() override;
    void onDestroy() override;

    // The current level's number; 0 (and a log line) before any level was entered.
    int getCurrentLevelIndex() const;
    // SceneName of the first level record with this Index; "" when none.
    std::string getLevelScenesName(const std::string& Index) const;
    // The last endings record with this Index, read afresh; nothing when none.
    std::optional<Achievements> getAchievementsInfo(const std::string& Index) const;

    // Scene changes. These load the scene; the covering overlays come with the
    // scene flow.
    void ChangeSceneToMain();
    void ChangeSceneToHelp();

    // The stamina effect for a change (nothing for 0). Until its overlay exists
    // the last change shown is remembered here.
    void effectTiLi(int changedValue);
    int lastTiLiEffect = 0;
    int tiliEffectsShown = 0;
};
