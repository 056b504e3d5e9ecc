/*
 * Maps typed getters and setters onto the engine's preference store, one key per property. Two
 * macros generate most pairs; the stamina count and its time text are written out by hand.
 */
#include "shell/prefs.h"

#include <charconv>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {
using P = engine::Preferences;
bool flag(const char* key) { return P::getInt(key) == 1; }
void flag(const char* key, bool v) { P::setInt(key, v ? 1 : 0); }
}  // namespace

// The stored key is the property's own name, so renaming a property loses what was saved under the
// old one.
#define TW_FLAG(Name) \
    bool Prefs::Name() { return flag(#Name); } \
    void Prefs::Name(bool v) { flag(#Name, v); }
#define TW_TEXT(Name) \
    std::string Prefs::Name() { return P::getString(#Name); } \
    void Prefs::Name(const std::string& v) { P::setString(#Name, v); }

TW_FLAG(InitState)
TW_TEXT(LevelsState)
TW_TEXT(AchievementsState)
TW_TEXT(AchievementsIsNew)
TW_TEXT(LevelTipsState)
TW_FLAG(IsStory01Played)
TW_FLAG(IsStory02Played)
TW_FLAG(IsStory03Played)
TW_FLAG(IsHelpPlayed)
TW_FLAG(IsXunZhangGet)
TW_FLAG(IsRated)
TW_TEXT(userID)
TW_FLAG(SoundEffectState)

#undef TW_FLAG
#undef TW_TEXT

int Prefs::TiLiNum() { return P::getInt("TiLiNum"); }
void Prefs::TiLiNum(int v) { P::setInt("TiLiNum", v); }
std::string Prefs::LifeTime() { return P::getString("LifeTime", "0"); }
void Prefs::LifeTime(const std::string& v) { P::setString("LifeTime", v); }

std::int64_t Prefs::parseInt64(const std::string& text, const char* key) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number that fits 64 bits: "-5" passes, while "12x", "" and a
    // value out of range all give 0.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        engine::Log::warning(std::string("stored \"") + key + "\" is not a number; counting 0");
        return 0;
    }
    return v;
}
