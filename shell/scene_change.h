#pragma once
// Work that every scene change does on behalf of the parts of the game above
// the shell (the level side's drag reset), so the shell needs none of them.
#include <functional>
#include <string>

namespace shell {

// Registers `fn` under `name`, replacing an earlier one of that name; the
// hooks stay for the whole process and run in the order first registered.
void onSceneChange(const std::string& name, std::function<void()> fn);

// Runs every hook; GameController calls it at each scene change.
void runSceneChangeHooks();

}  // namespace shell
