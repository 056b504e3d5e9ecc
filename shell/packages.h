#pragma once
// Adding the game's UI packages together with the registration of their
// binding classes. The binders are installed by whoever provides them (the
// generated registries); until one is, a package is added without it.
#include <functional>
#include <string>
#include <string_view>

namespace shell {

void setBinder(std::string_view package, std::function<void()> bindAll);
// Adds the package (kept when already added) and runs its binder. False, with
// the toolkit's report in the log, when the package cannot be read.
bool addPackage(std::string_view package);
// Removes and adds the package again, then runs its binder.
bool readdPackage(std::string_view package);

}  // namespace shell
