#pragma once
#include "runner/runner.h"

namespace app {

// `wait ending [MAX]`, `expect ending ID`, `expect noending`, `expect dialog win|lose|none`.
void addEndingCommands(runner::Runner& r);

}  // namespace app
