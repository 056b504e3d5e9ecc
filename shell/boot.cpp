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
#include "shell/sound_controller.h"
#include "ui/package.h"

namespace shell {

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
}

std::string boot(const std::filesystem::path& assets) {
    engine::App::setDataPath(assets);
    engine::Resources::setRoot(assets);
    ui::Packages::setAssetsRoot(assets);
    engine::Settings::load(assets / "settings.json");
    // A launch is a new run: the language is decided afresh from the store.
    Language::resetInstance();
    engine::registerEngineComponents();
    registerShellComponents();
    auto& rt = engine::Runtime::get();
    if (!rt.loadSceneDescriptions((assets / "scenes").string())) {
        engine::Log::error("the scene descriptions are broken; see the lines above");
        return {};
    }
    return engine::Settings::get("entryScene", "Enter");
}

}  // namespace shell
