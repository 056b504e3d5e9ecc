#pragma once
// The current language and where it is applied: the UI strings, the package
// branch and default font, and the localised columns of table records.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/tables.h"

class Language {
public:
    // The single instance, made on first use.
    static Language& Instance();
    // Drops the instance (a new run in the same process; tests).
    static void resetInstance();

    std::optional<nlohmann::json> jsonData;  // cross-promotion config; nothing reads one
    int adProbability = 80;
    std::vector<std::string> imgTexture;  // cross-promotion pictures; stays empty
    std::vector<int> recommendIdxList;
    std::vector<std::string> languages{"Chinese", "Japan", "English", "TraditionalChinese", "Korean"};
    std::string currentLanguage = "Chinese";

    Language();

    // Start-up: stored choice or device language, strings, branch, font.
    void LoadLanguageText();
    // A choice of the language dialog (0..4): rebuilds the package, stores the
    // choice and goes back to the main menu. Other indices are ignored.
    void LoadLanguageText(int languageIdx);
    // True when no valid choice is stored; with isSave it stores the current one then.
    bool isFirstLand(bool isSave);
    void SetDefaultLanguage();
    void SetFGUIText();
    void SetFont(const std::string& fontName, const std::string& defaultName);

    std::string LevelScenes_lenguage(const LevelScenes& config, const std::string& content) const;
    std::string Achievements_lenguage(const Achievements& config, const std::string& content) const;

    void SetRecommendIdxList();
    // A random order of 0 .. size-1 (empty for size <= 0).
    static std::vector<int> Random(int size);

    bool isLanguageName(const std::string& name) const;

private:
    void applyTrunkOrBranch(bool fontFirst);
    static std::unique_ptr<Language>& slot();
};
