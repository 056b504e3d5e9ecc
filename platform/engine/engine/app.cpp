/*
 * Holds the application's facts, settings and host requests in one AppState that the static
 * methods of App, AndroidBridge and Settings share through st(). Language, data folder and link
 * opener follow one pattern: a value set by the program wins, and the environment or system is
 * asked when none was set. Quit, frame rate and multi-touch are merely recorded here for other
 * code to read. No lock guards the state, so its users must not touch it from several threads at
 * once.
 */
#include "engine/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

extern char** environ;

namespace engine {
namespace {
struct AppState {
    std::string version = "1.0.0";
    Platform platform = Platform::Other;
    bool debug =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    // Empty means the environment decides; a stored Unknown still counts as set and stops that
    // lookup.
    std::optional<SystemLanguage> language;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::function<bool(std::string_view)> opener;
    bool quit = false;
    int fps = 60;
    bool multiTouch = true;
    std::vector<std::string> bridgeCalls;
    // std::less<> lets find() take a string_view without building a std::string first.
    std::map<std::string, std::string, std::less<>> settings;
    std::map<std::string, std::string, std::less<>> overrides;
};
// Built on the first call, so static initializers in other files can already use it.
AppState& st() {
    static AppState s;
    return s;
}

bool systemOpen(std::string_view url) {
    // argv needs writable, NUL-terminated text, and a string_view promises neither.
    std::string u(url);
    char* argv[] = {const_cast<char*>("xdg-open"), u.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so 0 means started. It says nothing about
    // whether the link then opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::warning("could not start xdg-open to open a link");
        return false;
    }
    // An opener may take seconds, or run until the browser closes: it is reaped
    // beside the game, never waited for in the frame.
    std::thread([pid] {
        // The exit status is collected and dropped; without waitpid the finished child would stay
        // a zombie. A signal can interrupt the wait, hence the retry on EINTR.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
}  // namespace

std::string App::version() { return st().version; }
void App::setVersion(std::string v) { st().version = std::move(v); }
Platform App::platform() { return st().platform; }
void App::setPlatform(Platform p) { st().platform = p; }
bool App::isEditor() { return st().platform == Platform::WindowsEditor || st().platform == Platform::OtherEditor; }
bool App::isDebugBuild() { return st().debug; }
void App::setDebugBuild(bool debug) { st().debug = debug; }

// Cuts the encoding and modifier, then splits at the first separator: "zh_TW.UTF-8" becomes
// "zh_TW", then "zh" and "TW", which gives ChineseTraditional. Matching is case-sensitive, and a
// locale such as "C" gives Unknown.
SystemLanguage App::languageFromLocale(std::string_view loc) {
    auto dot = loc.find_first_of(".@");
    if (dot != std::string_view::npos) loc = loc.substr(0, dot);
    auto lang = loc.substr(0, loc.find_first_of("_-"));
    std::string region;
    // With no separator both sizes are equal and region stays empty; substr at size + 1 would
    // throw there.
    if (lang.size() < loc.size()) region = std::string(loc.substr(lang.size() + 1));
    if (lang == "en") return SystemLanguage::English;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "zh") {
        if (region == "CN" || region == "SG" || region == "Hans") return SystemLanguage::ChineseSimplified;
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant")
            return SystemLanguage::ChineseTraditional;
        // A bare "zh" or a region not listed above stays generic.
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage App::systemLanguage() {
    if (st().language) return *st().language;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides even when its language is not recognized: LC_ALL=C
        // with LANG=ja_JP.UTF-8 gives Unknown, not Japanese.
        if (v && *v) return languageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

std::string App::systemLanguageName() {
    switch (systemLanguage()) {
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

void App::setSystemLanguage(SystemLanguage lang) { st().language = lang; }

// Worked out anew on each call, with empty variables treated as unset. TAILWAG_DATA_DIR is used
// exactly as given, while the other bases get a subfolder. The folder is not created here.
std::filesystem::path App::persistentDataPath() {
    if (!st().dataDir.empty()) return st().dataDir;
    if (const char* d = std::getenv("TAILWAG_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "tailwag";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/tailwag";
    return std::filesystem::current_path() / ".tailwag";
}
void App::setPersistentDataPath(std::filesystem::path p) { st().dataDir = std::move(p); }
std::filesystem::path App::dataPath() { return st().assetsDir; }
void App::setDataPath(std::filesystem::path p) { st().assetsDir = std::move(p); }

bool App::openUrl(std::string_view url) {
    if (st().opener) return st().opener(url);
    return systemOpen(url);
}
void App::setUrlOpener(std::function<bool(std::string_view)> opener) { st().opener = std::move(opener); }

void App::quit() {
    // Logs the first request only; repeats stay silent until clearQuit().
    if (!st().quit) Log::info("application quit requested");
    st().quit = true;
}
bool App::quitRequested() { return st().quit; }
void App::clearQuit() { st().quit = false; }
void App::setTargetFrameRate(int fps) { st().fps = fps; }
int App::targetFrameRate() { return st().fps; }
void App::setMultiTouch(bool on) { st().multiTouch = on; }
bool App::multiTouch() { return st().multiTouch; }

void AndroidBridge::callCurrentActivity(std::string_view method) {
    // Recorded before the platform check, so calls() lists the request on every platform.
    st().bridgeCalls.emplace_back(method);
    if (App::platform() != Platform::Android) {
        Log::info("host activity call skipped off Android: " + std::string(method));
    }
}
// Refers to the live list: a later call or clearCalls() changes it, so copy what must be kept.
const std::vector<std::string>& AndroidBridge::calls() { return st().bridgeCalls; }
void AndroidBridge::clearCalls() { st().bridgeCalls.clear(); }

// Merges the file into the current settings: keys it lacks keep their values, and overrides are
// untouched. A file that cannot be read or parsed changes nothing and gives false.
bool Settings::load(const std::filesystem::path& file) {
    FileRead read = readSmallFile(file);
    // Handled apart from the other failures because a missing file comes back without a reason
    // text.
    if (read.status == ReadStatus::Missing) {
        Log::error("settings file missing: " + file.string());
        return false;
    }
    if (read.status != ReadStatus::Ok) {
        Log::error(file.string() + ": cannot be read: " + read.reason);
        return false;
    }
    // The false turns exceptions off, so malformed text yields a discarded value that the next
    // check catches.
    auto j = nlohmann::json::parse(read.bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error(file.string() + ": settings must be a JSON object");
        return false;
    }
    for (auto& [k, v] : j.items()) {
        // One wrong entry is reported by key, without its value, and skipped; the rest still load
        // and the result is still true.
        if (!v.is_string()) {
            Log::error(file.string() + ", setting \"" + k + "\": expected a text");
            continue;
        }
        st().settings[k] = v.get<std::string>();
    }
    return true;
}
std::string Settings::get(std::string_view key, std::string def) {
    // Overrides are searched first, and one holding an empty string still wins. The default is
    // returned only when both maps lack the key.
    if (auto o = st().overrides.find(key); o != st().overrides.end()) return o->second;
    auto it = st().settings.find(key);
    return it == st().settings.end() ? def : it->second;
}
// Writes to the same map as load(), so an override of the key still hides this value and a later
// load can replace it.
void Settings::set(std::string_view key, std::string value) { st().settings[std::string(key)] = std::move(value); }
void Settings::setOverride(std::string_view key, std::string value) {
    st().overrides[std::string(key)] = std::move(value);
}
void Settings::clearOverrides() { st().overrides.clear(); }
void Settings::clear() {
    st().settings.clear();
    st().overrides.clear();
}

}  // namespace engine
