#include "shell/game_controller.h"

#include <charconv>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "shell/language.h"
#include "shell/singleton.h"

GameController* GameController::inst = nullptr;

namespace {
std::string readTable(const char* name) {
    auto text = engine::Resources::loadText(name);
    if (!text) {
        engine::Log::error(std::string("text table \"") + name + "\" is missing");
        return "[]";
    }
    return *text;
}
}  // namespace

void GameController::onCreate() {
    if (!shell::claimSingleton(inst, *this)) return;
    Language::Instance().LoadLanguageText();
    LevelScenesJson = readTable("LevelScenes");
    AchievementsJson = readTable("Achievements");
    mLevelScenesList = shell::parseLevelScenes(LevelScenesJson);
}

void GameController::onDestroy() { shell::releaseSingleton(inst, *this); }

int GameController::getCurrentLevelIndex() const {
    if (!mLevelScenes) {
        engine::Log::warning("getCurrentLevelIndex: no level has been entered; counting 0");
        return 0;
    }
    const std::string& s = mLevelScenes->Index;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) {
        engine::Log::warning("getCurrentLevelIndex: level index \"" + s + "\" is not a number; counting 0");
        return 0;
    }
    return v;
}

std::string GameController::getLevelScenesName(const std::string& Index) const {
    for (auto& r : mLevelScenesList)
        if (r.Index == Index) return r.SceneName;
    return {};
}

std::optional<Achievements> GameController::getAchievementsInfo(const std::string& Index) const {
    std::optional<Achievements> found;
    for (auto& r : shell::parseAchievements(AchievementsJson))
        if (r.Index == Index) found = r;
    return found;
}

void GameController::ChangeSceneToMain() { engine::Scenes::load("Main"); }

void GameController::ChangeSceneToHelp() { engine::Scenes::load("Help"); }

void GameController::effectTiLi(int changedValue) {
    if (changedValue == 0) return;
    lastTiLiEffect = changedValue;
    ++tiliEffectsShown;
}
