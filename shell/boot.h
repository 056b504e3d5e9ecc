#pragma once
// Sets the game up in a fresh engine: assets, settings, component types and
// scene descriptions. Returns the name of the entry scene ("" on failure).
#include <filesystem>
#include <string>

namespace shell {

std::string boot(const std::filesystem::path& assets);

// Registers every shell component type with the engine.
void registerShellComponents();

}  // namespace shell
