#pragma once
// The runner's commands for playing a level: entering it, panning with the
// HUD, holding a drag, and expectations on the backpack, transitions,
// messages and the input block.
#include <string>

#include "runner/runner.h"

namespace app {

void addLevelCommands(runner::Runner& r);

// Argument i of a line as a level number (digits only), else a malformed line.
const std::string& levelNumberArg(const runner::Line& l, std::size_t i);

// Enters every level but those `pendingList` names (one level name a line, '#'
// comments) and checks the layout in each third and on every page of every
// controller of its content; fails listing every problem found.
void checkLevelLayouts(runner::Runner& r, const runner::Line& l, const std::string& pendingList);

// From wherever the game is, into level N (no stamina charged), until its scene has started.
void enterLevel(runner::Runner& r, const std::string& n);

}  // namespace app
