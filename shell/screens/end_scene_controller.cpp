#include "shell/screens/end_scene_controller.h"

#include "shell/game_controller.h"

void EndSceneController::onStart() {
    if (GameController::inst) GameController::inst->ChangeSceneToMain();
}
