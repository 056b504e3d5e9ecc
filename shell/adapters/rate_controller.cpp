/*
 * Sets the shared instance pointer on creation and releases it on destruction.
 */
#include "shell/adapters/rate_controller.h"

#include "shell/singleton.h"

rateController* rateController::instance = nullptr;

void rateController::onCreate() { shell::claimSingleton(instance, *this); }
void rateController::onDestroy() { shell::releaseSingleton(instance, *this); }
