/*
 * Ties the loading of a UI package to a binder callback kept in one process-wide map under the
 * package name.
 */
#include "shell/packages.h"

#include <map>

#include "ui/package.h"

namespace shell {
namespace {
// The transparent comparison lets bind look up a string_view without building a string.
std::map<std::string, std::function<void()>, std::less<>>& binders() {
    static std::map<std::string, std::function<void()>, std::less<>> b;
    return b;
}
void bind(std::string_view package) {
    auto it = binders().find(package);
    if (it != binders().end() && it->second) it->second();
}
}  // namespace

void setBinder(std::string_view package, std::function<void()> bindAll) { binders()[std::string(package)] = std::move(bindAll); }

bool addPackage(std::string_view package) {
    bool ok = ui::Packages::add(package) != nullptr;
    // The binder runs even when the package could not be added; the result reports only the
    // package.
    bind(package);
    return ok;
}

bool readdPackage(std::string_view package) {
    ui::Packages::remove(package);
    return addPackage(package);
}

const std::vector<std::string>& startPackages() {
    static const std::vector<std::string> names = {"UIQuillor", "RulesFit"};
    return names;
}

void preloadStartPackages(const std::filesystem::path& assets) {
    // The root is set first because preload starts the reading.
    ui::Packages::setAssetsRoot(assets);
    ui::Packages::preload(startPackages());
}

}  // namespace shell
