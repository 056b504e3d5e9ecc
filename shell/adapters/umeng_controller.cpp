/*
 * Starts the analytics service with the key and channel name of the current phone platform, and
 * passes level and event reports on to it. umengLogin runs from onStart and again from
 * taptapController::onResult on code 500, so it can run more than once in a launch.
 */
#include "shell/adapters/umeng_controller.h"

#include "engine/app.h"
#include "services/analytics.h"
#include "shell/singleton.h"

namespace ETModel {

umengController* umengController::instance = nullptr;

void umengController::onCreate() { shell::claimSingleton(instance, *this); }
void umengController::onStart() {
    // Only the component that holds the instance pointer starts the service; a duplicate leaves it
    // alone.
    if (instance == this) umengLogin();
}
void umengController::onDestroy() { shell::releaseSingleton(instance, *this); }

void umengController::umengLogin() {
    auto p = engine::App::platform();
    if (p == engine::Platform::Android)
        services::analytics().start(engine::Settings::get("analyticsKeyAndroid"), "Android");
    else if (p == engine::Platform::IPhone)
        services::analytics().start(engine::Settings::get("analyticsKeyAppStore"), "App Store");
    else
        return;
    // Reached on the phone platforms only, after start; the others have returned above.
    services::analytics().setLogEnabled(engine::App::isDebugBuild());
}

namespace {
bool reports() { return engine::App::platform() != engine::Platform::WindowsEditor; }
}  // namespace

void umengController::StartLevel(const std::string& level) {
    if (reports()) services::analytics().levelStart(level);
}
void umengController::FinishLevel(const std::string& level) {
    if (reports()) services::analytics().levelFinish(level);
}
void umengController::FailLevel(const std::string& level) {
    if (reports()) services::analytics().levelFail(level);
}
void umengController::UmengEvent(const std::string& key) {
    if (reports()) services::analytics().event(key);
}

}  // namespace ETModel
