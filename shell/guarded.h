#pragma once
// UI handlers outlive the components that wire them (a dialog stays on the
// root across a scene change): a guarded call does nothing once its
// component is destroyed.
#include <utility>

#include "engine/object.h"

namespace shell {

// A handler calling `fn` on `self` while self lives; it takes fn's arguments
// (e.g. the event context of a list click).
template <class C, class... Args>
auto guarded(C* self, void (C::*fn)(Args...)) {
    engine::Ref<C> ref(self);
    return [ref, fn](Args... args) {
        if (auto* s = ref.get()) (s->*fn)(std::forward<Args>(args)...);
    };
}

}  // namespace shell
