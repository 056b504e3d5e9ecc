/*
 * Checks that the shell's controllers stay single when a later scene brings its own copies, and
 * that a static flag survives the scene that set it. Each test loads small scene descriptions and
 * steps frames, since loads and destruction take effect only at the end of a frame. It then
 * compares the static instance pointers and the named objects that are still alive.
 */
#include <gtest/gtest.h>

#include "shell/adapters/ad_controller.h"
#include "shell/adapters/rate_controller.h"
#include "shell/adapters/taptap_controller.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/app_enter_scene_controller.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/loading_canvas_controller.h"
#include "shell/sound_controller.h"
#include "shell_world.h"

using shelltest::World;

namespace {

// Each name is used both as a component to put in the scene and as the object name that
// liveObjectsNamed looks for.
const std::initializer_list<std::string> kSingletons = {"GameController",  "DataController",  "soundController",
                                                        "adController",    "umengController", "taptapController",
                                                        "rateController",  "LoadingCanvasController"};

std::vector<void*> instances() {
    return {GameController::inst,   DataController::inst,  soundController::instance,  adController::instance,
            umengController::instance, taptapController::instance, rateController::instance,
            LoadingCanvasController::instance};
}

// Destroyed objects are left out, because the engine may still list them.
int liveObjectsNamed(const std::string& name) {
    int n = 0;
    engine::Runtime::get().forEachObject([&](engine::Object& o) {
        if (o.name() == name && !o.isDestroyed()) ++n;
    });
    return n;
}

TEST(Singletons, ACopyInALaterSceneGoesWithinOneFrame) {
    World world;
    world.load(World::scene("First", kSingletons));
    world.frame();
    auto first = instances();
    for (void* p : first) EXPECT_NE(p, nullptr);

    ASSERT_TRUE(engine::Runtime::get().addSceneDescription(World::scene("Second", kSingletons), "test"));
    engine::Scenes::load("Second");
    world.frame();  // the load happens at the end of this frame
    EXPECT_EQ(engine::Scenes::activeName(), "Second");
    world.frame();  // the copies are destroyed at the end of this one
    // Equal pointers show that the first set was kept and the newcomers went, not the other way
    // round.
    EXPECT_EQ(instances(), first);
    for (auto& name : kSingletons) EXPECT_EQ(liveObjectsNamed(name), 1) << name;
}

// Instance is cleared when its scene goes, while isOpenAll keeps its value through "Main". The
// next entry scene gives no value for the field, so loading it turns the flag off again.
TEST(Singletons, TheFlagOutlivesTheEntryScene) {
    World world;
    world.load({{"name", "Enter"},
                {"objects",
                 {{{"name", "AppEnter"},
                   {"components", {{{"type", "AppEnterSceneController"}, {"fields", {{"isOpenAll", true}}}}}}}}}});
    ASSERT_NE(AppEnterSceneController::Instance, nullptr);
    world.load(World::scene("Main", {}));
    EXPECT_EQ(AppEnterSceneController::Instance, nullptr);
    EXPECT_TRUE(AppEnterSceneController::isOpenAll);
    world.load(World::scene("Enter2", {"AppEnterSceneController"}));
    EXPECT_FALSE(AppEnterSceneController::isOpenAll);
}

}  // namespace
