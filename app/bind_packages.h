#pragma once

// Hands the generated registries of both game packages to the shell, which
// runs them whenever it adds a package.
void bindGamePackages();
