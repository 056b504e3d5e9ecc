/*
 * Reads the recommendedPath setting once, when the first httpInstance() call builds the shared
 * object.
 */
#include "shell/adapters/http_controller.h"

#include "engine/app.h"

namespace ETModel {

httpController::httpController() : RecommendedPath(engine::Settings::get("recommendedPath")) {}

httpController& httpController::httpInstance() {
    static httpController instance;
    return instance;
}

}  // namespace ETModel
