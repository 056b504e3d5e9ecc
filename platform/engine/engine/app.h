#pragma once
// Facts about the application and the machine, and the few things the game
// asks of the host: open a link, quit, call the host activity.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { Android, IPhone, WindowsEditor, OtherEditor, Other };

// Only the languages the game tells apart; generic Chinese is not simplified Chinese.
enum class SystemLanguage { Chinese, ChineseSimplified, ChineseTraditional, English, Japanese, Korean, Unknown };

class App {
public:
    static std::string version();
    static void setVersion(std::string v);
    static Platform platform();
    static void setPlatform(Platform p);
    static bool isEditor();
    static bool isDebugBuild();
    static void setDebugBuild(bool debug);

    // From LC_ALL, LC_MESSAGES, LANG (first set wins), unless overridden.
    static SystemLanguage systemLanguage();
    static std::string systemLanguageName();
    static void setSystemLanguage(SystemLanguage lang);
    static SystemLanguage languageFromLocale(std::string_view locale);

    // The player's data folder: $TAILWAG_DATA_DIR, else $XDG_DATA_HOME/tailwag,
    // else ~/.local/share/tailwag; a command-line option may override it.
    static std::filesystem::path persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path p);
    // Where the game's own data (assets) lives.
    static std::filesystem::path dataPath();
    static void setDataPath(std::filesystem::path p);

    // Opens a link with the system's opener (xdg-open), started with an argument
    // vector (never through a shell) and never waited for: true when it started.
    static bool openUrl(std::string_view url);
    // Replaces the opener (tests, headless runs).
    static void setUrlOpener(std::function<bool(std::string_view)> opener);

    static void quit();
    static bool quitRequested();
    static void clearQuit();

    static void setTargetFrameRate(int fps);
    static int targetFrameRate();
    static void setMultiTouch(bool on);
    static bool multiTouch();
};

// Calls into the host activity by method name; a logged no-op off Android.
class AndroidBridge {
public:
    static void callCurrentActivity(std::string_view method);
    static const std::vector<std::string>& calls();
    static void clearCalls();
};

// Build settings from assets/settings.json (keys, ids, addresses). Never logged.
class Settings {
public:
    static bool load(const std::filesystem::path& file);
    static std::string get(std::string_view key, std::string def = "");
    static void set(std::string_view key, std::string value);
    // An override wins over the file, also over a later load (a scenario's setting).
    static void setOverride(std::string_view key, std::string value);
    static void clearOverrides();
    static void clear();
};

}  // namespace engine
