#pragma once
// Runs a task once after a delay in game time, on behalf of a component: the
// wait dies with the component or its object's deactivation.
#include <functional>

#include "engine/object.h"

class Timer {
public:
    using Task = std::function<void()>;
    // The component of the last Schedule call (a weak handle; nothing reads it).
    static engine::Ref<engine::Component> behaviour;
    // Never runs the task inside this call, not even for a delay of 0.
    static void Schedule(engine::Component* _behaviour, float delay, Task task);
    Timer() = delete;
};
