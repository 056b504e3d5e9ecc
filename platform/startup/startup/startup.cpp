#include "startup/startup.h"

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "tween/sequence.h"
#include "ui/root.h"

namespace startup {

void startEngine(Options options) {
    stopEngine();
    engine::Audio::clearPlayed();
    engine::App::clearQuit();
    if (options.seed) engine::Random::seed(*options.seed);
    auto& rt = engine::Runtime::get();
    rt.setRealClock(options.realClock ? std::move(options.realClock) : std::make_shared<engine::SystemClock>());
    rt.setStoreWait(options.storeWait);
    engine::Preferences::setStore(options.store ? options.store() : std::make_unique<engine::MemoryPrefStore>());
    tween::Player::install();
    ui::Root::installFrameHook();
}

void stopEngine() {
    engine::Runtime::get().reset();
    tween::Player::clear();
    ui::root().reset();
}

}  // namespace startup
