/*
 * Turns the JSON text of the three tables into records and builds or splits the keys that link
 * them. The three parse functions share parseList and supply only a function that names the fields
 * of their record type. parseList remembers its last fault-free input, while faulty records are
 * logged and left out. The key functions work on plain text and do not check that a level or
 * ending exists.
 */
#include "shell/tables.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace shell {
namespace {
using nlohmann::json;

// Calls fill(record, reader) for every object of a JSON list; reader(name, out)
// takes a text field (a missing field stays empty).
template <class R, class Fill>
std::vector<R> parseList(std::string_view text, std::string_view table, Fill fill) {
    // The same table is read at every launch and several times in one: a text
    // read without a fault gives its records again without parsing.
    struct Last {
        std::string table, text;
        std::vector<R> records;
    };
    // Each record type has its own instantiation and so its own remembered table; reading the
    // achievements does not push out the level scenes.
    static Last last;
    // The whole text is compared, so a changed table is parsed again. An empty last.text means
    // nothing is remembered yet. The caller gets a copy of the records.
    if (!last.text.empty() && last.table == table && last.text == text) return last.records;
    bool clean = true;
    std::vector<R> out;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line tests.
    auto j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        engine::Log::error("table \"" + std::string(table) + "\": expected a JSON list of records");
        return out;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& rec = j[i];
        std::string where = "table \"" + std::string(table) + "\", record " + std::to_string(i);
        if (!rec.is_object()) {
            engine::Log::error(where + ": expected an object");
            // A text with any fault is not remembered, so its log lines appear again at the next
            // read.
            clean = false;
            continue;
        }
        bool ok = true;
        // This lambda hides the parameter text inside the loop; after the loop, text means the
        // JSON source again.
        auto text = [&](const char* name, std::string& field) {
            auto it = rec.find(name);
            // A missing or null field is no fault and leaves the default value in the record.
            if (it == rec.end() || it->is_null()) return;
            if (!it->is_string()) {
                engine::Log::error(where + ", field \"" + name + "\": expected a text");
                // The reader carries on after a wrong type, so one pass logs each bad field of the
                // record. The whole record is then dropped: an Index given as the number 3 instead
                // of "3" loses that record but not its neighbours.
                ok = false;
                return;
            }
            field = it->get<std::string>();
        };
        auto flag = [&](const char* name, bool& field) {
            auto it = rec.find(name);
            if (it == rec.end() || it->is_null()) return;
            if (!it->is_boolean()) {
                engine::Log::error(where + ", field \"" + name + "\": expected true or false");
                ok = false;
                return;
            }
            field = it->get<bool>();
        };
        R r;
        fill(r, text, flag);
        if (ok) out.push_back(std::move(r));
        clean = clean && ok;
    }
    if (clean) last = {std::string(table), std::string(text), out};
    return out;
}
}  // namespace

std::vector<LevelScenes> parseLevelScenes(std::string_view json, std::string_view table) {
    return parseList<LevelScenes>(json, table, [](LevelScenes& r, auto&& text, auto&&) {
        text("Index", r.Index);
        text("SceneName", r.SceneName);
        text("Name", r.Name);
        text("Name_japan", r.Name_japan);
        text("Name_english", r.Name_english);
        text("Name_traditionalChinese", r.Name_traditionalChinese);
        text("Name_korean", r.Name_korean);
    });
}

std::vector<Achievements> parseAchievements(std::string_view json, std::string_view table) {
    return parseList<Achievements>(json, table, [](Achievements& r, auto&& text, auto&& flag) {
        text("Index", r.Index);
        text("LevelScene", r.LevelScene);
        text("Type", r.Type);
        text("TipURL", r.TipURL);
        text("Content", r.Content);
        text("Content_japan", r.Content_japan);
        text("Content_english", r.Content_english);
        text("Content_traditionalChinese", r.Content_traditionalChinese);
        text("Content_korean", r.Content_korean);
        flag("isNew", r.isNew);
    });
}

std::vector<LevelTips> parseLevelTips(std::string_view json, std::string_view table) {
    return parseList<LevelTips>(json, table, [](LevelTips& r, auto&& text, auto&&) {
        text("level", r.level);
        text("tip", r.tip);
        // The key must match the JSON letter for letter; under another spelling the field counts
        // as missing and stays empty without a log line.
        text("tip_japane", r.tip_japane);
        text("tip_english", r.tip_english);
        text("tip_traditionalChinese", r.tip_traditionalChinese);
        text("tip_korean", r.tip_korean);
    });
}

std::string levelKeyOfScene(std::string_view sceneName) {
    auto first = sceneName.find('_');
    if (first == std::string_view::npos) return {};
    auto rest = sceneName.substr(first + 1);
    // For "Level_Bird_2" rest is "Bird_2" and the result "Bird". Without a second "_" find gives
    // npos, and substr then takes all of rest.
    return std::string(rest.substr(0, rest.find('_')));
}

std::string prefixOfAchievement(std::string_view key) { return std::string(key.substr(0, key.find('_'))); }

// "Bird" and 3 give "Bird_3"; prefixOfAchievement gets "Bird" back as long as the level key itself
// has no "_".
std::string achievementKey(std::string_view levelKey, int endingId) {
    return std::string(levelKey) + "_" + std::to_string(endingId);
}

// Unlike achievementKey this lowers the level key: "Bird" and 2 give "bird_2".
std::string tipKey(std::string_view levelKey, int tip) { return lowerAscii(levelKey) + "_" + std::to_string(tip); }

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace shell
