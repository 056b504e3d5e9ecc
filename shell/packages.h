#pragma once
// Adding the game's UI packages together with the registration of their
// binding classes. The binders are installed by whoever provides them (the
// generated registries); until one is, a package is added without it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

void setBinder(std::string_view package, std::function<void()> bindAll);
// Adds the package (kept when already added) and runs its binder. False, with
// the toolkit's report in the log, when the package cannot be read.
bool addPackage(std::string_view package);
// Removes and adds the package again, then runs its binder.
bool readdPackage(std::string_view package);
// The packages the entry scene adds, in order.
const std::vector<std::string>& startPackages();
// Starts reading them beside the window's start (see ui::Packages::preload).
void preloadStartPackages(const std::filesystem::path& assets);

}  // namespace shell
