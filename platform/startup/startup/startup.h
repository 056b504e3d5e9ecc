#pragma once
// A new run of the engine, the same for the window, the runner and every test
// world: nothing left from a previous run (objects, waits, tweens, the UI
// tree, recorded sounds, a quit request), the clock and store the caller
// chooses, and the frame hooks of the tween player and the UI root in place.
// What the game itself sets up (assets, components, scenes) comes after it.
#include <functional>
#include <memory>
#include <optional>

#include "engine/prefs.h"
#include "engine/runtime.h"

namespace startup {

struct Options {
    // Real time; empty: the system clock.
    std::shared_ptr<engine::RealClock> realClock;
    // Makes the preference store once the previous run has ended (its last
    // writes are then in the file a new store reads); empty: a memory store.
    std::function<std::unique_ptr<engine::PrefStore>()> store;
    // Seeds the game's random numbers; none: they go on as they are.
    std::optional<unsigned long long> seed;
    // How a scene load waits for the store's last write (the window lets its
    // frames go on; simulated runs block).
    engine::Runtime::StoreWait storeWait = engine::Runtime::StoreWait::Block;
};

void startEngine(Options options);

// The end of a run: every object, wait, tween and UI object goes.
void stopEngine();

}  // namespace startup
