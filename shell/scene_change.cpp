#include "shell/scene_change.h"

#include <utility>
#include <vector>

namespace shell {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& hooks() {
    static std::vector<std::pair<std::string, std::function<void()>>> h;
    return h;
}
}  // namespace

void onSceneChange(const std::string& name, std::function<void()> fn) {
    for (auto& [n, f] : hooks())
        if (n == name) {
            f = std::move(fn);
            return;
        }
    hooks().emplace_back(name, std::move(fn));
}

void runSceneChangeHooks() {
    // Over a copy: a hook may register another.
    for (auto all = hooks(); auto& [name, fn] : all)
        if (fn) fn();
}

}  // namespace shell
