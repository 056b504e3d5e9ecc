/*
 * Relays ad requests to the Android host activity, reports events and completes a reward. The
 * object hands itself to the singleton helpers on creation and destruction, and reaches other
 * controllers through their static pointers, each tested for null first.
 */
#include "shell/adapters/ad_controller.h"

#include "engine/app.h"
#include "engine/log.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/game_controller.h"
#include "shell/loading_canvas_controller.h"
#include "shell/singleton.h"
#include "shell/sound_controller.h"

adController* adController::instance = nullptr;

void adController::onCreate() { shell::claimSingleton(instance, *this); }
void adController::onDestroy() { shell::releaseSingleton(instance, *this); }

namespace {
void callHost(const char* method) {
    // The platform test comes first, so other platforms neither log nor touch the bridge.
    if (engine::App::platform() != engine::Platform::Android) return;
    engine::Log::info(std::string("host activity: ") + method);
    engine::AndroidBridge::callCurrentActivity(method);
}
}  // namespace

void adController::request_loadAD() { callHost("request_android_loadAD"); }

void adController::request_banner() { callHost("request_android_banner"); }

void adController::AdStart() {
    request_loadAD();
    request_banner();
}

// A step whose controller is absent is skipped without stopping the others; the loading pane is
// hidden before the reward is dispatched.
void adController::callback_video() {
    if (LoadingCanvasController::instance) LoadingCanvasController::instance->hideLoading();
    if (GameController::inst) GameController::inst->callback_Reward();
    if (soundController::instance) soundController::instance->PlayBGM();
}

void adController::request_recordEvent(const std::string& EventName) {
    // The event is logged even when no umengController exists to forward it.
    engine::Log::info("事件统计：" + EventName);
    if (umengController::instance) umengController::instance->UmengEvent(EventName);
}

void adController::request_quanping() {
    if (LoadingCanvasController::instance) LoadingCanvasController::instance->showLoading();
    engine::Log::info("请求全屏广告");
}
