/*
 * Runs the anti-addiction check and acts on its answer. TapTapLogin sets the service up with
 * onResult as its callback and starts it under the stored user id. onResult then quits the game on
 * one code, and on another starts analytics, asks for ads and tells the service that the game was
 * entered.
 */
#include "shell/adapters/taptap_controller.h"

#include <exception>
#include <string>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/random.h"
#include "services/anti_addiction.h"
#include "shell/adapters/ad_controller.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/prefs.h"
#include "shell/singleton.h"

taptapController* taptapController::instance = nullptr;

void taptapController::onCreate() { shell::claimSingleton(instance, *this); }
void taptapController::onDestroy() { shell::releaseSingleton(instance, *this); }

void taptapController::TapTapLogin() {
    auto& service = services::antiAddiction();
    const std::string prefix = service.logPrefix();
    engine::Log::info(prefix + " code: Init");
    try {
        services::AntiAddictionConfig config;
        config.clientId = engine::Settings::get("antiAddictionClientId");
        config.storeLoginEnabled = false;
        config.accountSwitchButtonEnabled = false;
        // The callback is handed over before startup, so an answer to startup finds it in place.
        service.init(config, &taptapController::onResult);
        // An empty id means none was stored yet. The new one is saved before startup, so later
        // launches present the same id.
        std::string id = Prefs::userID();
        if (id.empty()) {
            id = engine::Guid::newText();
            Prefs::userID(id);
        }
        service.startup(id);
    } catch (const std::exception& e) {
        engine::Log::error(prefix + e.what());
        engine::Log::error(std::string("anti-addiction check failed: ") + e.what());
    }
}

void taptapController::onResult(int code, const std::string& message) {
    auto& service = services::antiAddiction();
    engine::Log::info(service.logPrefix() + "code: " + std::to_string(code) + " error Message: " + message);
    // Codes other than 9002 and 500 are logged above and change nothing.
    if (code == 9002) {
        service.exit();
        engine::App::quit();
    } else if (code == 500) {
        if (auto* umeng = engine::findFirst<umengController>()) umeng->umengLogin();
        if (auto* ad = engine::findFirst<adController>()) {
            ad->request_loadAD();
            ad->request_banner();
        }
        service.enterGame();
    }
}
