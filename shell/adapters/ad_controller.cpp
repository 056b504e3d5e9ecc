#include "shell/adapters/ad_controller.h"

#include "engine/app.h"
#include "shell/singleton.h"

adController* adController::instance = nullptr;

void adController::onCreate() { shell::claimSingleton(instance, *this); }
void adController::onDestroy() { shell::releaseSingleton(instance, *this); }

void adController::request_loadAD() {
    if (engine::App::platform() == engine::Platform::Android)
        engine::AndroidBridge::callCurrentActivity("request_android_loadAD");
}

void adController::request_banner() {
    if (engine::App::platform() == engine::Platform::Android)
        engine::AndroidBridge::callCurrentActivity("request_android_banner");
}
