#include "shell/boot.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace shell {

std::string boot(const std::filesystem::path& assets) {
    engine::App::setDataPath(assets);
    engine::Resources::setRoot(assets);
    engine::Settings::load(assets / "settings.json");
    engine::registerEngineComponents();
    auto& rt = engine::Runtime::get();
    if (!rt.loadSceneDescriptions((assets / "scenes").string())) {
        engine::Log::error("the scene descriptions are broken; see the lines above");
        return {};
    }
    return engine::Settings::get("entryScene", "Enter");
}

}  // namespace shell
