/*
 * Settles which language is in force and pushes it into the UI toolkit and the texts of table
 * records. Both LoadLanguageText paths fix currentLanguage first, because the strings, the package
 * branch and the font are derived from it. The start-up path takes a valid stored choice or else
 * the device language and saves nothing; the dialog path also rebuilds the package, saves the
 * choice and changes scene. A language name is at once the name of the strings resource, the
 * branch name outside Chinese and the stored value.
 */
#include "shell/language.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "shell/game_controller.h"
#include "shell/packages.h"
#include "ui/package.h"

namespace {
constexpr const char* kStoredKey = "Zarvo1Language";
constexpr const char* kTrunk = "主干";
constexpr const char* kTrunkFont = "UIQuillor_le2sd121";
}  // namespace

std::unique_ptr<Language>& Language::slot() {
    static std::unique_ptr<Language> instance;
    return instance;
}

Language& Language::Instance() {
    auto& s = slot();
    if (!s) s = std::make_unique<Language>();
    return *s;
}

// References handed out by Instance dangle after this; the next Instance call reads the stored
// choice again.
void Language::resetInstance() { slot().reset(); }

Language::Language() {
    std::string stored = engine::Preferences::getString(kStoredKey);
    if (isLanguageName(stored)) currentLanguage = stored;
}

bool Language::isLanguageName(const std::string& name) const {
    return std::find(languages.begin(), languages.end(), name) != languages.end();
}

// The stored text must be a known name, so a damaged value counts as a first start too. The result
// describes the state before any save: with isSave, a first call gives true and the next one
// false.
bool Language::isFirstLand(bool isSave) {
    bool first = !isLanguageName(engine::Preferences::getString(kStoredKey));
    if (first && isSave) engine::Preferences::setString(kStoredKey, currentLanguage);
    return first;
}

void Language::SetDefaultLanguage() {
    engine::Log::info("当前设备语言：" + engine::App::systemLanguageName());
    using L = engine::SystemLanguage;
    switch (engine::App::systemLanguage()) {
    case L::English: currentLanguage = "English"; break;
    case L::Japanese: currentLanguage = "Japan"; break;
    case L::Korean: currentLanguage = "Korean"; break;
    case L::ChineseSimplified: currentLanguage = "Chinese"; break;
    case L::ChineseTraditional: currentLanguage = "TraditionalChinese"; break;
    default: break;  // generic Chinese and every other language keep the default
    }
}

void Language::SetFGUIText() {
    auto xml = engine::Resources::loadText(currentLanguage);
    if (!xml) {
        engine::Log::error("UI strings \"" + currentLanguage + "\" missing; texts come from the package");
        // Without this, strings set for the previous language would stay in force.
        ui::Packages::clearStringSource();
        return;
    }
    if (!ui::Packages::setStringSourceText(*xml))
        engine::Log::error("UI strings \"" + currentLanguage + "\" are not a strings document");
}

void Language::SetFont(const std::string& fontName, const std::string& defaultName) {
    ui::Packages::registerFont(fontName, defaultName);
    if (!defaultName.empty()) ui::Packages::setDefaultFont(defaultName);
}

// Chinese uses the trunk branch with its own font, the others a branch named after the language
// with Arial. Outside Chinese, fontFirst only swaps the order of the two calls.
void Language::applyTrunkOrBranch(bool fontFirst) {
    if (currentLanguage == "Chinese") {
        ui::Packages::setBranch(kTrunk);
        ui::Packages::setDefaultFont(kTrunkFont);
        return;
    }
    if (fontFirst) {
        SetFont("Arial", "Arial");
        ui::Packages::setBranch(currentLanguage);
    } else {
        ui::Packages::setBranch(currentLanguage);
        SetFont("Arial", "Arial");
    }
}

void Language::LoadLanguageText() {
    if (isFirstLand(false)) SetDefaultLanguage();
    SetFGUIText();
    applyTrunkOrBranch(false);
}

void Language::LoadLanguageText(int languageIdx) {
    // With five languages 0 to 4 pass; -1 or 5 returns before the language, the package or the
    // stored choice is touched.
    if (languageIdx < 0 || languageIdx >= static_cast<int>(languages.size())) {
        engine::Log::warning("language choice " + std::to_string(languageIdx) + " is not one of the " +
                             std::to_string(languages.size()) + "; ignored");
        return;
    }
    // This comes before the calls below that read currentLanguage, and the scene change comes
    // last, when the new menu can be built from the finished package. Index 2 gives "English", for
    // example.
    currentLanguage = languages[static_cast<std::size_t>(languageIdx)];
    shell::readdPackage("UIQuillor");
    SetFGUIText();
    applyTrunkOrBranch(true);
    engine::Preferences::setString(kStoredKey, currentLanguage);
    if (GameController::inst) GameController::inst->ChangeSceneToMain();
}

// Only a text equal to the record's Name is translated; other content comes back unchanged. An
// empty translation is returned empty, with no fallback to Name.
std::string Language::LevelScenes_lenguage(const LevelScenes& config, const std::string& content) const {
    if (content != config.Name) return content;
    if (currentLanguage == "Chinese") return config.Name;
    if (currentLanguage == "Japan") return config.Name_japan;
    if (currentLanguage == "English") return config.Name_english;
    if (currentLanguage == "TraditionalChinese") return config.Name_traditionalChinese;
    if (currentLanguage == "Korean") return config.Name_korean;
    return content;
}

std::string Language::Achievements_lenguage(const Achievements& config, const std::string& content) const {
    if (content != config.Content) return content;
    if (currentLanguage == "Chinese") return config.Content;
    if (currentLanguage == "Japan") return config.Content_japan;
    if (currentLanguage == "English") return config.Content_english;
    if (currentLanguage == "TraditionalChinese") return config.Content_traditionalChinese;
    if (currentLanguage == "Korean") return config.Content_korean;
    return content;
}

void Language::SetRecommendIdxList() { recommendIdxList = Random(static_cast<int>(imgTexture.size())); }

// Draws without putting back, so each number comes out once. For size 3, drawing position 1 of
// {0,1,2} gives 1, position 1 of {0,2} gives 2, and 0 is left: 1, 2, 0. The upper bound given to
// range must be exclusive, since the result indexes work.
std::vector<int> Language::Random(int size) {
    std::vector<int> out;
    if (size <= 0) return out;
    std::vector<int> work(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) work[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < size; ++i) {
        int at = engine::Random::range(0, static_cast<int>(work.size()));
        out.push_back(work[static_cast<std::size_t>(at)]);
        work.erase(work.begin() + at);
    }
    return out;
}
