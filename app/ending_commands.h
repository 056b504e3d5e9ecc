#pragma once
#include "runner/runner.h"

namespace app {

#include <string>
#include <vector>

// `wait ending [MAX]`, `expect ending ID`, `expect noending`, `expect dialog win|lose|none`,
// `expect recorded`, `leave`.
void addEndingCommands(runner::Runner& r);

// The `level` command notes the stamina a level was entered with (no charge).
void noteLevelEntry();
// The ending keys `expect recorded` found stored, in order, since the last clear.
const std::vector<std::string>& recordedEndings();
void clearRecordedEndings();

}  // namespace app
