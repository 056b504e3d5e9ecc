#pragma once
// The runner's commands for playing a level: entering it, panning with the
// HUD, holding a drag, and expectations on the backpack, transitions,
// messages and the input block.
#include "runner/runner.h"

namespace app {

void addLevelCommands(runner::Runner& r);

}  // namespace app
