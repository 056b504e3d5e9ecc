#pragma once
// Many scenarios in one process, each on a fresh game and store.
#include <string>
#include <vector>

#include "runner/runner.h"

namespace app {

// The commands every scenario of the game has (the runner's own, the level's,
// the endings' and the screenshot).
void addGameCommands(runner::Runner& r);

// Runs each scenario file (a folder stands for its *.scenario files, in name
// order) and prints a summary with the wall time. With `endings`, each
// scenario that opens an ending dialog runs up to its first `expect dialog
// win|lose` line, then `expect recorded` and `leave`; and the endings reached
// must be exactly the endings table's keys of every level that is built.
// Returns 0 when all passed, else the worst exit code.
int runScripts(const runner::Options& options, const std::vector<std::string>& paths, bool endings);

}  // namespace app
