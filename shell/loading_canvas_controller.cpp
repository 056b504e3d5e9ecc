#include "shell/loading_canvas_controller.h"

#include "shell/singleton.h"

LoadingCanvasController* LoadingCanvasController::instance = nullptr;

void LoadingCanvasController::onCreate() { shell::claimSingleton(instance, *this); }
void LoadingCanvasController::onDestroy() { shell::releaseSingleton(instance, *this); }
