/*
 * Keeps named callbacks for scene changes and polls the runtime to run work once a scene has
 * loaded.
 */
#include "shell/scene_change.h"

#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "tween/sequence.h"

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
            // Replacing in place keeps the hook's position in the running order.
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

void afterSceneLoaded(std::string scene, std::uint64_t frames, std::function<void()> fn) {
    auto& rt = engine::Runtime::get();
    // With the load at frame 100 and frames at 2, this holds from frame 102 on.
    const bool loaded = rt.activeSceneName() == scene && rt.frameIndex() >= rt.sceneLoadFrame() + frames;
    const bool failed = rt.activeSceneName() != scene && rt.pendingScene() != scene;
    if (loaded || failed) {
        fn();
        return;
    }
    // Each unsuccessful check starts a new one-shot wait of a sixtieth of a second. The lambda is
    // mutable so that it can move its captures into the next round instead of copying them.
    tween::sequence().interval(1.0 / 60).callback(
        [scene = std::move(scene), frames, fn = std::move(fn)]() mutable { afterSceneLoaded(std::move(scene), frames, std::move(fn)); });
}

}  // namespace shell
