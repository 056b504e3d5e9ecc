#pragma once
#include <filesystem>
#include <string>

// What every launch of the game sets up after the engine start-up: the shell,
// then the level side. Returns the entry scene's name ("" on failure).
std::string bootGame(const std::filesystem::path& assets);
