/*
 * Keeps progress in the preference store, with the level, ending and tip states held as JSON maps
 * that are read, changed and written back on each call, so no copy can go stale. onCreate loads
 * the texts, refills dropped keys and takes the play time into memory; InitGame then writes the
 * first-run values if they are needed and starts the one-second loop. Each turn of that loop
 * counts play time and at intervals awards stamina through setTiLi, which tells GameController and
 * the panel's callback. The level and ending tables come from GameController, so it has to exist
 * before first-run maps are built.
 */
#include "shell/data_controller.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "shell/game_controller.h"
#include "shell/language.h"
#include "shell/prefs.h"
#include "shell/singleton.h"
#include "shell/tables.h"

DataController* DataController::inst = nullptr;

namespace {
// Stands in for a table while there is no GameController, so the parsers get an empty array, not
// empty text.
const std::string kNoTable = "[]";
const std::string& levelTableText() { return GameController::inst ? GameController::inst->LevelScenesJson : kNoTable; }
const std::string& endingsTableText() { return GameController::inst ? GameController::inst->AchievementsJson : kNoTable; }

// A missing key and a value that is not an integer both read as 0, so callers cannot tell them
// from a stored 0.
int mapInt(const nlohmann::json& map, const std::string& key) {
    auto it = map.find(key);
    return it != map.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// What the first-run set-up stores, in its order.
std::vector<std::pair<const char*, engine::PrefStore::Value>> firstRunValues() {
    using Value = engine::PrefStore::Value;
    // Keyed by scene name, not by index: index "1" starts at 1, "21" at 0 and all the rest, such
    // as "2", at 4.
    nlohmann::json levels = nlohmann::json::object();
    for (auto& r : shell::parseLevelScenes(levelTableText()))
        levels[r.SceneName] = r.Index == "1" ? 1 : r.Index == "21" ? 0 : 4;
    nlohmann::json reached = nlohmann::json::object();
    nlohmann::json fresh = nlohmann::json::object();
    nlohmann::json tips = nlohmann::json::object();
    for (auto& r : shell::parseAchievements(endingsTableText())) {
        reached[r.Index] = 0;
        fresh[r.Index] = 0;
        // Endings that share a prefix share one tip entry, so the entry is made once per prefix.
        auto prefix = shell::prefixOfAchievement(r.Index);
        if (!tips.contains(prefix)) tips[prefix] = 0;
    }
    // InitGame tests for "InitState" and "IsXunZhangGet", so both must stay in this list or every
    // launch would set the progress back. "LifeTime" is text because it is parsed as a 64-bit
    // number.
    return {{"InitState", Value(1)},
            {"LevelsState", Value(levels.dump())},
            {"AchievementsState", Value(reached.dump())},
            {"AchievementsIsNew", Value(fresh.dump())},
            {"LevelTipsState", Value(tips.dump())},
            {"IsStory01Played", Value(0)},
            {"IsStory02Played", Value(0)},
            {"IsStory03Played", Value(0)},
            {"IsHelpPlayed", Value(0)},
            {"IsXunZhangGet", Value(0)},
            {"TiLiNum", Value(100)},
            {"LifeTime", Value(std::string("1"))},
            {"IsRated", Value(0)}};
}

// Takes ints and strings only; std::get throws for any other kind, so a new kind in firstRunValues
// needs its own branch here.
void store(const char* key, const engine::PrefStore::Value& v) {
    if (const int* i = std::get_if<int>(&v))
        engine::Preferences::setInt(key, *i);
    else
        engine::Preferences::setString(key, std::get<std::string>(v));
}

// A key the store dropped as unusable reads as on a first run, not as a missing one
// (a dropped "InitState" would otherwise set the whole progress back).
void restoreDroppedKeys() {
    const auto& dropped = engine::Preferences::store().droppedKeys();
    if (dropped.empty()) return;
    for (const auto& [key, value] : firstRunValues()) {
        // A key that was dropped but has a value again is left alone, so newer progress is not
        // overwritten.
        if (std::find(dropped.begin(), dropped.end(), key) == dropped.end() || engine::Preferences::hasKey(key)) continue;
        store(key, value);
        engine::Log::info(std::string("prefs: the dropped \"") + key + "\" reads its first-run value");
    }
}

// Any language without a branch here gets the Korean text. The result refers into the row, so it
// must be copied before the parsed rows go.
const std::string& column(const LevelTips& r, const std::string& lang) {
    if (lang == "Chinese") return r.tip;
    if (lang == "Japan") return r.tip_japane;
    if (lang == "English") return r.tip_english;
    if (lang == "TraditionalChinese") return r.tip_traditionalChinese;
    return r.tip_korean;
}
}  // namespace

void DataController::onCreate() {
    if (!shell::claimSingleton(inst, *this)) return;
    auto tips = engine::Resources::loadText(CurrentLanguage);
    if (!tips) engine::Log::error("text table \"" + CurrentLanguage + "\" is missing");
    TipsJson = tips ? *tips : "[]";
    awardTime = TheAwardTime;
    // Has to come before the play time is read, so that a dropped "LifeTime" already reads "1"
    // there.
    restoreDroppedKeys();
    lifeTime = Prefs::parseInt64(Prefs::LifeTime(), "LifeTime");
    // Play time in seconds: a negative one, or one within a day of the 64-bit limit, was never
    // counted by this game.
    if (lifeTime < 0 || lifeTime > std::numeric_limits<std::int64_t>::max() - 86400) {
        engine::Log::warning("stored \"LifeTime\" is out of range; counting 0");
        lifeTime = 0;
    }
}

void DataController::onDestroy() {
    // The pending turn holds a bare this pointer, so it must be cancelled before the component
    // goes.
    loop_.cancel();
    shell::releaseSingleton(inst, *this);
}

nlohmann::json DataController::readMap(const char* key) {
    std::string text = engine::Preferences::getString(key);
    if (text.empty()) return nlohmann::json::object();
    // Parsing with exceptions off gives a discarded value for broken text, which the next test
    // catches together with valid JSON of another kind, such as a list.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::warning(std::string("stored \"") + key + "\" is not a map; reading it as empty");
        return nlohmann::json::object();
    }
    return j;
}

void DataController::writeMap(const char* key, const nlohmann::json& map) {
    engine::Preferences::setString(key, map.dump());
}

void DataController::InitGame(bool bFlag) {
    using P = engine::Preferences;
    // A false bFlag overwrites all stored progress, even when it is complete.
    if (!bFlag || !P::hasKey("InitState") || !P::hasKey("IsXunZhangGet"))
        for (const auto& [key, value] : firstRunValues()) store(key, value);
    // Cancels no earlier loop, so call InitGame once per run; two loops would count each second
    // twice.
    updateTimeAsync();
}

int DataController::getTiLi() const { return Prefs::TiLiNum(); }

bool DataController::setTiLi(int changedValue) {
    // Summed in 64 bits so that a large change cannot overflow. With 3 stored, -5 gives -2 and is
    // refused; with 195 stored, +10 gives 205 and 200 is kept.
    long long n = static_cast<long long>(getTiLi()) + changedValue;
    if (n < 0) return false;
    Prefs::TiLiNum(static_cast<int>(std::min<long long>(n, kMaxTiLi)));
    if (GameController::inst) GameController::inst->effectTiLi(changedValue);
    // Called after the store, so a listener that reads getTiLi sees the new value.
    if (ActionTiLiChanged) ActionTiLiChanged();
    return true;
}

int DataController::getLevelState(int level) const {
    const std::string index = std::to_string(level);
    for (auto& r : shell::parseLevelScenes(levelTableText()))
        if (r.Index == index) return mapInt(readMap("LevelsState"), r.SceneName);
    return 0;
}

void DataController::setLevelState(int level, int state) {
    const std::string index = std::to_string(level);
    auto map = readMap("LevelsState");
    for (auto& r : shell::parseLevelScenes(levelTableText()))
        if (r.Index == index) map[r.SceneName] = state;
    writeMap("LevelsState", map);
}

void DataController::LevelPassed() {
    int n = GameController::inst ? GameController::inst->getCurrentLevelIndex() : 0;
    // Passing level 39 sets level 40 to 1; level 40 has no successor. With no level entered the
    // number is 0, and level 1 is set.
    if (n < 40) setLevelState(n + 1, 1);
}

bool DataController::getAchievementsState(const std::string& Index) const {
    return mapInt(readMap("AchievementsState"), Index) == 1;
}

void DataController::setAchievementsState(const std::string& Index, int state) {
    auto map = readMap("AchievementsState");
    map[Index] = state;
    writeMap("AchievementsState", map);
}

int DataController::getAchievementsIsNew(const std::string& Index) const {
    return mapInt(readMap("AchievementsIsNew"), Index);
}

void DataController::setAchievementsIsNew(const std::string& Index, int state) {
    auto map = readMap("AchievementsIsNew");
    map[Index] = state;
    writeMap("AchievementsIsNew", map);
}

int DataController::getLevelTipsState(const std::string& Index) const {
    return mapInt(readMap("LevelTipsState"), Index);
}

void DataController::setLevelTipsState(const std::string& Index, int state) {
    auto map = readMap("LevelTipsState");
    map[Index] = state;
    writeMap("LevelTipsState", map);
}

std::string DataController::getLevelTip(const std::string& levelKey, int index) const {
    return getLocalValue(levelKey + "_" + std::to_string(index));
}

std::string DataController::getLocalValue(const std::string& key) const {
    const std::string& lang = Language::Instance().currentLanguage;
    for (auto& r : shell::parseLevelTips(TipsJson))
        if (r.level == key) return column(r, lang);
    return {};
}

std::string DataController::getLevelName(const std::string& Index) const {
    // Both sides are lowercased because the ending prefix and the scene's level key may differ in
    // case.
    const std::string want = shell::lowerAscii(shell::prefixOfAchievement(Index));
    for (auto& r : shell::parseLevelScenes(levelTableText()))
        if (shell::lowerAscii(shell::levelKeyOfScene(r.SceneName)) == want)
            return Language::Instance().LevelScenes_lenguage(r, r.Name);
    return {};
}

void DataController::playTimeTurn() {
    if (lifeTime < std::numeric_limits<std::int64_t>::max()) ++lifeTime;
    --awardTime;
    // Saved on every 30th second only: a game stopped at 89 resumes from 60.
    if (lifeTime % 30 == 0) Prefs::LifeTime(std::to_string(lifeTime));
    // The first test keeps the modulo from dividing by zero. With 300, the award falls at a
    // lifeTime of 300, 600 and so on.
    if (TheAwardTime > 0 && lifeTime % TheAwardTime == 0) {
        awardTime = TheAwardTime;
        setTiLi(5);
    }
}

void DataController::updateTimeAsync() {
    playTimeTurn();
    engine::Async::delay(
        std::chrono::milliseconds(1000),
        [this] {
            // Runs before the next turn counts, so the listener sees the values the previous turn
            // left.
            if (ActionOneSecondPassed) ActionOneSecondPassed();
            updateTimeAsync();
        },
        loop_);
}
