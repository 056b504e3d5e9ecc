#pragma once
// What a launch sets up for the level side, after shell::boot: its component
// types and the drag reset on every scene change. Safe to call at every launch.
namespace level {

void boot();

}  // namespace level
