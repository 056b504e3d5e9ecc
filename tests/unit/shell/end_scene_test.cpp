// The end scene: the medal at once, the end music, ten credit pages on real
// time, and one way back to the main menu whether the roll ends or the player
// closes it.
#include <gtest/gtest.h>

#include "flow_world.h"
#include "shell/screens/end_scene_controller.h"
#include "shell/sound_controller.h"
#include "ui/controller.h"

using shelltest::FlowTest;

namespace {

class EndScene : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Runtime::get().registerComponent<EndSceneController>("EndSceneController");
        addEmptyScene("Main");
        world.load(shelltest::World::scene("EndScene", {"EndSceneController"}));
        world.frame();
    }
    static bool music(const std::string& track) {
        auto* sound = soundController::instance;
        return sound && (track == "main" ? sound->bgmSound : sound->bgmSound2).isPlaying();
    }
    static int rollPage() {
        auto view = overlayOf("ContentEnd");
        if (!view) return -1;
        auto roll = view->getChildAs<ui::Component>("n182");
        return roll ? roll->getController("c1")->selectedIndex() : -1;
    }
    static std::string scene() { return engine::Scenes::activeName(); }
};

TEST_F(EndScene, AwardsTheMedalAtOnceAndRollsTenPagesThenReturnsToTheMenu) {
    EXPECT_TRUE(Prefs::IsXunZhangGet());
    EXPECT_TRUE(music("end"));
    EXPECT_FALSE(music("main"));
    EXPECT_EQ(rollPage(), 0);
    double elapsed = 0;  // since the scene started
    auto until = [&](double t) {
        world.seconds(t - elapsed);
        elapsed = t;
    };
    for (int page = 1; page < EndSceneController::kPages; ++page) {
        until(page * 6 - 0.1);
        EXPECT_EQ(rollPage(), page - 1);
        until(page * 6 + 0.1);
        EXPECT_EQ(rollPage(), page) << "at " << page * 6 << " s";
    }
    until(60.9);  // the last page still shows
    EXPECT_EQ(rollPage(), 9);
    EXPECT_EQ(countOf("UILoadingWithBack"), 0);
    until(61.1);  // 61 s: the roll presses the close button itself
    EXPECT_EQ(countOf("UILoadingWithBack"), 1);
    EXPECT_EQ(countOf("ContentEnd"), 0);
    EXPECT_TRUE(music("main"));
    EXPECT_FALSE(music("end"));
    world.seconds(2.1);
    EXPECT_EQ(scene(), "Main");
}

TEST_F(EndScene, ClosingDuringTheRollReturnsOnceAndStopsTheRoll) {
    world.seconds(10);
    auto view = overlayOf("ContentEnd");
    ASSERT_TRUE(view);
    click(view, "btnClose");
    EXPECT_EQ(countOf("ContentEnd"), 0);
    EXPECT_EQ(countOf("UILoadingWithBack"), 1);
    EXPECT_TRUE(music("main"));
    EXPECT_FALSE(music("end"));
    // Before the unload 2 s later nothing of the roll runs, nor after it.
    world.seconds(1.9);
    EXPECT_EQ(scene(), "EndScene");
    world.seconds(0.3);
    EXPECT_EQ(scene(), "Main");
    world.seconds(60);
    EXPECT_EQ(scene(), "Main");
    EXPECT_EQ(countOf("UILoadingWithBack"), 0);
    EXPECT_TRUE(Prefs::IsXunZhangGet());
}

}  // namespace
