/*
 * Prepares the engine for a run and names the scene to open. boot points the asset users at one
 * folder, loads the settings, picks the platform from them, registers the component types and then
 * reads the scene descriptions. It opens no scene itself: the caller gets the entry scene's name,
 * or an empty string when the descriptions cannot be loaded.
 */
#include "shell/boot.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "shell/adapters/ad_controller.h"
#include "shell/adapters/rate_controller.h"
#include "shell/adapters/taptap_controller.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/app_enter_scene_controller.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/language.h"
#include "shell/loading_canvas_controller.h"
#include "shell/screens/end_scene_controller.h"
#include "shell/screens/main_scene_controller.h"
#include "shell/screens/manhua_controller.h"
#include "shell/screens/skip_language.h"
#include "shell/screens/spine_controller.h"
#include "shell/screens/video_controller.h"
#include "shell/sound_controller.h"
#include "ui/package.h"

namespace shell {

// The strings are the names under which the engine knows the types. They are plain text, so
// renaming a class does not change them and the compiler cannot notice a mismatch.
void registerShellComponents() {
    auto& rt = engine::Runtime::get();
    rt.registerComponent<AppEnterSceneController>("AppEnterSceneController");
    rt.registerComponent<GameController>("GameController");
    rt.registerComponent<DataController>("DataController");
    rt.registerComponent<soundController>("soundController");
    rt.registerComponent<adController>("adController");
    rt.registerComponent<umengController>("umengController");
    rt.registerComponent<taptapController>("taptapController");
    rt.registerComponent<rateController>("rateController");
    rt.registerComponent<LoadingCanvasController>("LoadingCanvasController");
    rt.registerComponent<MainSceneController>("MainSceneController");
    rt.registerComponent<manhuaController>("manhuaController");
    rt.registerComponent<SpineController>("SpineController");
    rt.registerComponent<ComicPanels>("ComicPanels");
    rt.registerComponent<videoController>("videoController");
    rt.registerComponent<SkipLanguage>("SkipLanguage");
    rt.registerComponent<EndSceneController>("EndSceneController");
}

// The platform the stand-ins play: setting "platform" = Android, IPhone,
// WindowsEditor, OtherEditor or Other (the default).
void applyPlatformSetting() {
    // The comparison below is exact: "android" in lower case matches no branch, is logged as
    // unknown and leaves the platform at Other.
    const std::string p = engine::Settings::get("platform", "Other");
    engine::Platform platform = engine::Platform::Other;
    if (p == "Android") platform = engine::Platform::Android;
    else if (p == "IPhone") platform = engine::Platform::IPhone;
    else if (p == "WindowsEditor") platform = engine::Platform::WindowsEditor;
    else if (p == "OtherEditor") platform = engine::Platform::OtherEditor;
    else if (p != "Other") engine::Log::warning("setting \"platform\": unknown platform \"" + p + "\"; playing Other");
    engine::App::setPlatform(platform);
}

std::string boot(const std::filesystem::path& assets) {
    engine::App::setDataPath(assets);
    engine::Resources::setRoot(assets);
    ui::Packages::setAssetsRoot(assets);
    engine::Settings::load(assets / "settings.json");
    // Reads a setting, so it has to come after Settings::load.
    applyPlatformSetting();
    // A launch is a new run: the language is decided afresh from the store.
    Language::resetInstance();
    // The engine's types and the shell's are both registered before the scene descriptions are
    // read, so the type names are known by then.
    engine::registerEngineComponents();
    registerShellComponents();
    auto& rt = engine::Runtime::get();
    if (!rt.loadSceneDescriptions((assets / "scenes").string())) {
        engine::Log::error("the scene descriptions are broken; see the lines above");
        return {};
    }
    // Settings that name no entry scene give "Enter".
    return engine::Settings::get("entryScene", "Enter");
}

}  // namespace shell
