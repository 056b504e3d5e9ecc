#pragma once
// The persistent owner of the tables, of every scene change and of the
// dialogs the whole game shares (message, yes/no, stamina, tips) with the
// reward dispatch.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "shell/tables.h"

namespace ui {
class Component;
class Object;
}  // namespace ui

class GameController : public engine::Component {
public:
    static GameController* inst;

    // The level being played; set when a level is entered, never cleared.
    std::optional<LevelScenes> mLevelScenes;
    // The ending id a level sets before it plays an ending page; never reset.
    int currentAchievementIndex = 0;
    std::string LevelScenesJson;
    std::string AchievementsJson;
    std::vector<LevelScenes> mLevelScenesList;
    bool isFromStoryList = false;
    // Editor reference; nothing uses it.
    engine::Ref<engine::Object> videoPrefab;
    // What the pending reward is: 10 stamina, else the tip tipsIndex (1 or 2).
    bool isTiliReward = false;
    int tipsIndex = 0;

    // Names on the UI root that the reward dispatch looks up.
    static constexpr const char* kTiLiDialogName = "m_UI_UITiLi";
    static constexpr const char* kQuestionDialogName = "UI_UIQuestion";
    static constexpr const char* kTiLiEffectName = "m_UI_UITiLiEffect";

    // Timings of a covered scene change and of the stamina effect.
    static constexpr double kCoverSeconds = 2.0;
    static constexpr double kUncoverSeconds = 0.05;
    static constexpr double kRewardDelay = 0.016;
    static constexpr double kEffectShowAfter = 0.05;
    static constexpr double kEffectStays = 0.755;

    void onCreate() override;
    void onDestroy() override;

    // The current level's number; 0 (and a log line) before any level was entered.
    int getCurrentLevelIndex() const;
    // SceneName of the first level record with this Index; "" when none.
    std::string getLevelScenesName(const std::string& Index) const;
    // The last endings record with this Index, read afresh; nothing when none.
    std::optional<Achievements> getAchievementsInfo(const std::string& Index) const;

    // Scene changes. Main and a level are covered by an overlay for 2 s; the
    // comics, the help comic and the end scene load at once. Each one runs the
    // scene-change hooks (the level side ends any drag there).
    void ChangeSceneToMain();
    // An index the level table does not hold is logged and changes nothing.
    void ChangeSceneToLevel(const std::string& levelIndex);
    void ChangeSceneToNextLevel();
    void ChangeSceneToReplayLevel();
    // "ManHua0" + index; the caller sets isFromStoryList first.
    void ChangeSceneToStory(int index);
    void ChangeSceneToHelp();
    void ChangeSceneToEnd();

    // Common dialogs; texts are keys of the texts table.
    void showMessage(const std::string& keyTitle, const std::string& keyMsg);
    // The callback runs first, then the dialog goes.
    void showYNMessage2(const std::string& keyTitle, const std::string& keyMsg, std::function<void()> callback_btnOK,
                        std::function<void()> callback_btnNo);
    void showYNMessage(const std::string& keyTitle, const std::string& keyMsg, std::function<void()> callback_btnOK,
                       std::function<void()> callback_btnNo);
    // The stamina dialog, named "m_UI_UITiLi" on the root.
    void ShowTiLINotEnough();
    // The stamina effect for a change (nothing for 0): "+N" or "-N" for 0.805 s.
    void effectTiLi(int num);
    // Tip c_num (1 or 2) of the level being played: stores the tip state in
    // order and shows the tip text.
    void showTips(int c_num);
    // The reward dispatch: 10 stamina when isTiliReward, else the tip
    // tipsIndex; granted 0.016 s later.
    void callback_Reward();

    // Puts a dialog on the UI root as an overlay: sized to the root, centred
    // horizontally, on top.
    static void addOverlay(const std::shared_ptr<ui::Component>& overlay);
    // Off the root and disposed (nothing for nullptr).
    static void closeOverlay(const std::shared_ptr<ui::Object>& overlay);

    // Bookkeeping of the stamina effect: the last change shown and how many.
    int lastTiLiEffect = 0;
    int tiliEffectsShown = 0;

private:
    // The stamina dialog confirmed last: the dispatch closes this very one.
    std::weak_ptr<ui::Component> confirmedTiLi_;
    // The stamina effect showing or about to show. A scene loaded at once (a
    // comic, the help comic, the end scene) takes it away: it belongs to the
    // scene it was shown in.
    std::weak_ptr<ui::Component> tiliEffect_;
    void dropTiLiEffect();
};
