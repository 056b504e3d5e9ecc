/*
 * Checks the configuration and player id before it will answer, then sends the result code through
 * a delayed callback. The order of calls matters: init stores the callback and raises the flag
 * that startup demands, and exit lowers it again. A replaceable shared instance sits behind
 * antiAddiction().
 */
#include "services/anti_addiction.h"

#include <chrono>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace services {

bool LocalAntiAddiction::validClientId(const std::string& id) {
    if (id.size() != 18) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Both checks throw before anything is stored, so a failed init leaves an earlier callback and the
// flag as they were.
void LocalAntiAddiction::init(const AntiAddictionConfig& config, ResultFn onResult) {
    if (engine::Settings::get("antiAddictionFailStart") == "1") throw AntiAddictionError("service unavailable");
    if (!validClientId(config.clientId)) throw AntiAddictionError("client id is not set or malformed");
    onResult_ = std::move(onResult);
    initialised_ = true;
}

void LocalAntiAddiction::startup(const std::string& userId) {
    if (!initialised_) throw AntiAddictionError("startup before init");
    if (userId.empty()) throw AntiAddictionError("empty player id");
    int code = 500;
    try {
        // std::stoi throws on text without a leading number and on overflow; either way code keeps
        // its 500.
        code = std::stoi(engine::Settings::get("antiAddictionResult", "500"));
    } catch (...) {
        engine::Log::warning("setting antiAddictionResult is not a number; answering 500");
    }
    // The delayed lambda holds copies only, not this, so the answer still arrives if the service
    // is replaced during the wait.
    auto cb = onResult_;
    std::string message = code == 500 ? "login success" : code == 9002 ? "play time is over" : "result";
    engine::Async::delay(std::chrono::milliseconds(300), [cb, code, message] {
        if (cb) cb(code, message);
    });
}

void LocalAntiAddiction::enterGame() { engine::Log::info(logPrefix() + "game entered"); }
void LocalAntiAddiction::exit() {
    initialised_ = false;
    engine::Log::info(logPrefix() + "service ended");
}

void FakeAntiAddiction::init(const AntiAddictionConfig& c, ResultFn fn) {
    calls.push_back("init");
    if (throwOnInit) throw AntiAddictionError("init failed");
    config = c;
    onResult = std::move(fn);
}
void FakeAntiAddiction::startup(const std::string& userId) { calls.push_back("startup " + userId); }

namespace {
std::shared_ptr<AntiAddiction>& current() {
    static std::shared_ptr<AntiAddiction> a = std::make_shared<LocalAntiAddiction>();
    return a;
}
}  // namespace

AntiAddiction& antiAddiction() { return *current(); }
void setAntiAddiction(std::shared_ptr<AntiAddiction> a) {
    // Null installs a fresh local service, so antiAddiction() has an object to dereference.
    current() = a ? std::move(a) : std::make_shared<LocalAntiAddiction>();
}

}  // namespace services
