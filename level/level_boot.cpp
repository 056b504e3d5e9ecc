#include "level/level_boot.h"

#include "engine/runtime.h"
#include "level/drag_and_drop_manager.h"
#include "level/level_controller.h"
#include "shell/scene_change.h"

namespace level {

void boot() {
    engine::Runtime::get().registerComponent<LevelController>("LevelController");
    // Every change ends any drag and drops the manager, so the next scene
    // starts with a fresh agent.
    shell::onSceneChange("drag reset", [] { DragAndDropManager::resetForSceneChange(); });
}

}  // namespace level
