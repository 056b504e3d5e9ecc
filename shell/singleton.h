#pragma once
// The persistent-singleton rule of the shell's engine components: the first
// instance is kept in the class's static field and survives every scene load;
// a later copy destroys its own object (at the end of the frame) and does no
// creation work of its own.
#include "engine/object.h"

namespace shell {

// Call first in onCreate; false means "this is a copy, stop here".
template <class T>
bool claimSingleton(T*& field, T& self) {
    if (field && field != &self) {
        engine::destroy(self.object());
        return false;
    }
    field = &self;
    self.object().markPersistent();
    return true;
}

// Call in onDestroy, so the field never points at a dead component.
template <class T>
void releaseSingleton(T*& field, T& self) {
    if (field == &self) field = nullptr;
}

}  // namespace shell
