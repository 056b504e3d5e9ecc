#pragma once
// Work that every scene change does on behalf of the parts of the game above
// the shell (the level side's drag reset), so the shell needs none of them.
#include <cstdint>
#include <functional>
#include <string>

namespace shell {

// Registers `fn` under `name`, replacing an earlier one of that name; the
// hooks stay for the whole process and run in the order first registered.
void onSceneChange(const std::string& name, std::function<void()> fn);

// Runs every hook; GameController calls it at each scene change.
void runSceneChangeHooks();

// Runs `fn` once `scene` is active and `frames` frames have passed since its load
// (1: its objects have started, before that frame is drawn; 2: it has been drawn
// once), or as soon as its load is no longer coming (an unknown scene, logged by
// the load). Checked in the tween phase of each frame; `fn` runs once.
void afterSceneLoaded(std::string scene, std::uint64_t frames, std::function<void()> fn);

}  // namespace shell
