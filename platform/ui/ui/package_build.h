#pragma once
// Internal to the package layer: the objects being built right now, so that a
// binding's complaint fails the build of the object it concerns.
#include "ui/object.h"

namespace ui::detail {

void markBuildFailed(const Object& object);

}  // namespace ui::detail
