#pragma once
// Seeded random play of a level, for the robustness run: `random LEVEL STEPS`,
// `expect way on`, `expect store valid`.
#include "runner/runner.h"

namespace app {

void addRandomCommands(runner::Runner& r);

}  // namespace app
