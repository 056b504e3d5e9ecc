#pragma once
// The game in its window: the player's store, sound, and the loop until the
// window closes (or after quitAfter seconds, when above 0).
#include <filesystem>
#include <functional>
#include <string>

#include "runner/runner.h"

namespace app {

// Registers the game's parts and returns its entry scene ("" when it cannot start).
using Boot = std::function<std::string(const std::filesystem::path& assets)>;

// 0 when the window was closed; 1 (with the reason on stderr) when it could not open or start.
int runWindowed(const runner::Options& opt, double quitAfter, const Boot& boot);

}  // namespace app
