// Scene changes: the covering overlays and their timings, the level chain,
// and the drag reset on every change.
#include <gtest/gtest.h>

#include "UIQuillor/UI_UIWhichDay.h"
#include "engine/audio.h"
#include "flow_world.h"
#include "level/drag_and_drop_manager.h"
#include "shell/language.h"
#include "shell/sound_controller.h"
#include "ui/loader.h"

using shelltest::FlowTest;
using shelltest::World;

namespace {

struct SceneFlow : FlowTest {
    // The base must be set up first, because the level table read below comes from the game it
    // provides. Each row's scene name gets an empty scene, so any level in the table can be
    // loaded.
    void SetUp() override {
        FlowTest::SetUp();
        for (auto n : {"Main", "Help", "ManHua01", "ManHua02", "EndScene"}) addEmptyScene(n);
        for (auto& r : game().mLevelScenesList) addEmptyScene(r.SceneName);
    }
    static std::string scene() { return engine::Scenes::activeName(); }
    // Goes through a whole change: 2.1 s lies past the load at 2 s and the uncovering at 2.05 s,
    // so the level is active and its cover gone on return.
    void enterLevel(const std::string& index) {
        game().ChangeSceneToLevel(index);
        world.seconds(2.1);
    }
};

TEST_F(SceneFlow, ALevelIsCoveredByItsIntroForTwoSecondsAndLoadsAfterThem) {
    ASSERT_TRUE(soundController::instance);
    // The music is stopped first, so that hearing it afterwards proves that the change started it.
    soundController::instance->StopBGM();
    game().ChangeSceneToLevel("7");
    EXPECT_TRUE(soundController::instance->bgmSound.isPlaying());
    auto intro = std::dynamic_pointer_cast<UIQuillor::UI_UIWhichDay>(overlayOf("UIWhichDay"));
    ASSERT_TRUE(intro);
    const auto& level = *game().mLevelScenes;
    EXPECT_EQ(level.SceneName, "Level_BingXiangCangGou");
    EXPECT_EQ(intro->m_lblTitle->text(), "7");
    EXPECT_EQ(intro->m_lblLevelName->text(), level.Name);
    // These frames end just short of the load: the old scene is still active, and the next frame
    // brings the new one.
    world.seconds(2.0);
    EXPECT_EQ(scene(), "Core");
    EXPECT_TRUE(overlayOf("UIWhichDay"));
    world.frames(1);  // the frame at 2 s
    EXPECT_EQ(scene(), "Level_BingXiangCangGou");
    EXPECT_TRUE(overlayOf("UIWhichDay"));
    EXPECT_EQ(intro->m_lblTitle->text(), "7");
    // The cover outlasts the load by 0.05 s, which is three frames: it is still there after two
    // and gone after the third.
    world.frames(2);
    EXPECT_TRUE(overlayOf("UIWhichDay"));
    world.frames(1);  // the frame at 2.05 s
    EXPECT_FALSE(overlayOf("UIWhichDay"));
    EXPECT_TRUE(intro->isDisposed());
}

TEST_F(SceneFlow, TheIntroNamesTheLevelInTheCurrentLanguage) {
    Language::Instance().currentLanguage = "English";
    game().ChangeSceneToLevel("7");
    EXPECT_EQ(textOf(overlayOf("UIWhichDay"), "lblLevelName"), game().mLevelScenes->Name_english);
}

TEST_F(SceneFlow, AnIndexTheTableLacksChangesNothing) {
    // A real level is entered first, so there is a scene, a level record and silence that the bad
    // index could disturb.
    enterLevel("3");
    soundController::instance->StopBGM();
    game().ChangeSceneToLevel("99");
    world.seconds(2.1);
    EXPECT_EQ(scene(), "Level_Audio");
    EXPECT_EQ(game().mLevelScenes->Index, "3");
    EXPECT_FALSE(overlayOf("UIWhichDay"));
    EXPECT_FALSE(soundController::instance->bgmSound.isPlaying());
    EXPECT_TRUE(World::logged("the level table has no level \"99\""));
}

TEST_F(SceneFlow, MainIsCoveredByTheTipsOverlayUntilTwoPointZeroFive) {
    game().ChangeSceneToMain();
    auto tips = overlayOf("UILoadingWithBack");
    ASSERT_TRUE(tips);
    EXPECT_FALSE(textOf(tips, "lblTips").empty());
    world.seconds(2.0);
    EXPECT_EQ(scene(), "Core");
    world.frames(1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_TRUE(overlayOf("UILoadingWithBack"));
    world.frames(3);
    EXPECT_FALSE(overlayOf("UILoadingWithBack"));
}

TEST_F(SceneFlow, ASlowFrameKeepsTheCoverUntilTheNewSceneIsDrawn) {
    game().ChangeSceneToMain();
    // 1.95 + 0.2 = 2.15 s, which is past both the load at 2 s and the uncovering at 2.05 s. Going
    // by the clock alone, the cover would go in the very frame that loads the scene.
    world.seconds(1.95);
    // A slow frame: the next one runs the load and the uncovering together.
    world.frame(0.2);
    world.frames(1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_TRUE(overlayOf("UILoadingWithBack")) << "an empty screen would be drawn now";
    world.frames(1);  // the new scene starts and draws, still covered
    EXPECT_TRUE(overlayOf("UILoadingWithBack"));
    world.frames(2);
    EXPECT_FALSE(overlayOf("UILoadingWithBack"));
}

struct NextCase {
    const char* from;
    const char* scene;  // after 2.1 s
    const char* level;  // mLevelScenes afterwards
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one SceneFlow already has.
class NextLevel : public SceneFlow, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, GoesOnThroughTheChain) {
    const auto c = GetParam();
    enterLevel(c.from);
    // The chain goes on in the same way even with this flag set.
    game().isFromStoryList = true;
    game().ChangeSceneToNextLevel();
    world.seconds(2.1);
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(game().mLevelScenes->Index, c.level);
}

// The usual step is from n to n + 1. After 20 comes a comic and after 40 the main menu; neither is
// a level, so the level record stays as it was.
INSTANTIATE_TEST_SUITE_P(Chain, NextLevel,
                         ::testing::Values(NextCase{"1", "Level_ADS", "2"}, NextCase{"6", "Level_BingXiangCangGou", "7"},
                                           NextCase{"39", "Level_ZiHuaXiang", "40"}, NextCase{"40", "Main", "40"},
                                           NextCase{"20", "ManHua02", "20"}));

TEST_F(SceneFlow, AfterLevelTwentyTheComicLoadsAtOnceNotFromTheList) {
    enterLevel("20");
    // Set here so that the change has something to clear. Left on, it would send the comic back to
    // the main menu when it ends.
    game().isFromStoryList = true;
    game().ChangeSceneToNextLevel();
    // One frame is enough, as this change has no cover and no two-second wait.
    world.frame();
    EXPECT_EQ(scene(), "ManHua02");
    EXPECT_FALSE(game().isFromStoryList);
    EXPECT_FALSE(overlayOf("UIWhichDay"));
    EXPECT_FALSE(overlayOf("UILoadingWithBack"));
}

TEST_F(SceneFlow, ReplayShowsTheSameLevelAgainWithItsIntroAndMusic) {
    enterLevel("7");
    soundController::instance->StopBGM();
    game().ChangeSceneToReplayLevel();
    EXPECT_TRUE(soundController::instance->bgmSound.isPlaying());
    EXPECT_EQ(textOf(overlayOf("UIWhichDay"), "lblTitle"), "7");
    world.seconds(2.1);
    EXPECT_EQ(scene(), "Level_BingXiangCangGou");
}

TEST_F(SceneFlow, ComicsHelpAndTheEndLoadAtOnce) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[this] { game().ChangeSceneToStory(1); }, "ManHua01"},
        {[this] { game().ChangeSceneToHelp(); }, "Help"},
        {[this] { game().ChangeSceneToEnd(); }, "EndScene"}};
    // The changes run one after another, each from the scene the last one loaded. An empty root
    // after each shows that no cover was put up.
    for (auto& [change, name] : cases) {
        change();
        world.frame();
        EXPECT_EQ(scene(), name);
        EXPECT_EQ(ui::root().numChildren(), 0) << name;
    }
}

TEST_F(SceneFlow, EveryChangeCancelsTheDragAndDropsTheManager) {
    const std::function<void()> changes[] = {
        [this] { game().ChangeSceneToMain(); },      [this] { game().ChangeSceneToLevel("2"); },
        [this] { game().ChangeSceneToStory(2); },    [this] { game().ChangeSceneToHelp(); },
        [this] { game().ChangeSceneToEnd(); },       [this] { game().ChangeSceneToNextLevel(); },
        [this] { game().ChangeSceneToReplayLevel(); }};
    // The next-level and replay changes in the list need a current level to start from.
    enterLevel("5");
    for (auto& change : changes) {
        auto& manager = DragAndDropManager::inst();
        // Taken before the change and held, so that its disposal can be checked once the manager
        // is gone. Holding it also keeps its address from being reused, which makes the last
        // comparison of the round meaningful.
        auto agent = manager.dragAgent();
        ui::root().pointerDown(0, {100, 100});
        manager.StartDrag(nullptr, "", 1, 0);
        ASSERT_TRUE(manager.dragging());
        change();
        // current() is asked here because inst() would create a new manager, as the end of the
        // round shows.
        EXPECT_EQ(DragAndDropManager::current(), nullptr);
        EXPECT_TRUE(agent->isDisposed());
        EXPECT_FALSE(agent->parent());
        // Releases the pointer pressed above and lets the pending change run out, so that the next
        // round starts with no press and no change under way.
        ui::root().pointerCancel();
        world.seconds(2.1);
        EXPECT_NE(DragAndDropManager::inst().dragAgent(), agent);
    }
}

}  // namespace
