/*
 * Passes a one-shot delayed task to its component, and drops it with a warning when the component
 * is null or destroyed.
 */
#include "shell/timer.h"

#include "engine/log.h"

engine::Ref<engine::Component> Timer::behaviour;

void Timer::Schedule(engine::Component* _behaviour, float delay, Task task) {
    behaviour = _behaviour;
    if (!_behaviour || _behaviour->isDestroyed() || !task) {
        engine::Log::warning("Timer::Schedule without a live component or task; dropped");
        return;
    }
    _behaviour->after(delay, std::move(task));
}
