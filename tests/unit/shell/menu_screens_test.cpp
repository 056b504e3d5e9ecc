// The main menu, its dialogs and the comic scenes, where a scenario cannot
// look: stamina for a level the table lacks, the music volume, the link
// opener, the comic's countdown and its single ending.
#include <string>
#include <vector>

#include "UIQuillor/UI_UIAbout.h"
#include "UIQuillor/UI_btnLevelInGList.h"
#include "engine/app.h"
#include "engine/widgets.h"
#include "flow_world.h"
#include "shell/app_enter_scene_controller.h"
#include "shell/language.h"
#include "shell/screens/main_scene_controller.h"
#include "shell/screens/manhua_controller.h"
#include "shell/screens/spine_controller.h"
#include "shell/screens/ui_uiseting.h"
#include "shell/sound_controller.h"
#include "ui/list.h"
#include "ui/slider.h"

namespace {

using shelltest::FlowTest;
using shelltest::World;

// Drives the main menu, its dialogs and the comic scenes by stepping frames by hand and calling
// button handlers directly. MenuTest loads the Main scene and finds its controller, and tests set
// up levels or flags before openMenu because the menu takes them in as it opens. ComicTest builds
// a small comic scene from JSON, then steps to just before and just after a time limit to pin the
// moment something happens. The open-all flag, the link opener and the language are process-wide,
// so tests that change them set them back.
struct MenuTest : FlowTest {
    MainSceneController* menu = nullptr;

    // Must return void, because gtest's ASSERT macros leave the function with a plain return.
    void openMenu() {
        world.load(World::scene("Main", {"MainSceneController"}));
        world.frame();
        menu = engine::findFirst<MainSceneController>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->m_UI_UIMain);
    }
    // n counts from 1 to 40 over two lists of 20. Level 20 is index 19 of the first list, level 21
    // is index 0 of the second and level 40 is index 19 there.
    std::shared_ptr<UIQuillor::UI_btnLevelInGList> level(int n) {
        auto list = n <= 20 ? menu->m_UI_UIMain->m_glistLevels : menu->m_UI_UIMain->m_glistLevels2;
        return list->childAs<UIQuillor::UI_btnLevelInGList>((n - 1) % 20);
    }
};

TEST_F(MenuTest, ALevelTheTableLacksCostsNothing) {
    data().setLevelState(7, 1);
    // Drops the row from the loaded table only, while the level's state still lets it be chosen in
    // the menu.
    std::erase_if(game().mLevelScenesList, [](const LevelScenes& r) { return r.Index == "7"; });
    openMenu();
    const int before = data().getTiLi();
    level(7)->onClick().call();
    EXPECT_EQ(level(7)->m_c1->selectedIndex(), 1);
    // The first click only selects the level; the second asks to start it. The missing row has to
    // stop the start before stamina is taken or the menu is closed.
    level(7)->onClick().call();
    EXPECT_EQ(data().getTiLi(), before);
    EXPECT_TRUE(World::logged("level 7 is not in the level table"));
    EXPECT_TRUE(menu->m_UI_UIMain && menu->m_UI_UIMain->onRoot());
    EXPECT_EQ(engine::Runtime::get().pendingScene(), "");
}

TEST_F(MenuTest, OpenAllMakesEveryLevelPlayable) {
    AppEnterSceneController::isOpenAll = true;
    openMenu();
    // Cleared as soon as the menu is open, so the checks below also show that the flag is read
    // during opening.
    AppEnterSceneController::isOpenAll = false;
    // Covers both ends of each list: 1 and 20, 21 and 40.
    for (int n : {1, 2, 20, 21, 40}) EXPECT_EQ(level(n)->m_c1->selectedIndex(), 0) << n;
    level(40)->onClick().call();
    level(40)->onClick().call();
    // The second click really starts the level and takes its stamina, unlike the level without a
    // table row.
    EXPECT_EQ(data().getTiLi(), 95);
}

TEST_F(MenuTest, TheSliderSetsTheMusicVolumeAtOnceAndStoresNothing) {
    auto* sound = soundController::instance;
    ASSERT_NE(sound, nullptr);
    sound->bgmSound.setVolume(0.8f);
    openMenu();
    menu->OnBtnSettingCallback();
    // The menu holds its dialogs through weak pointers, so each one has to be locked, and checked,
    // before use.
    auto dialog = menu->m_UI_UISeting.lock();
    ASSERT_TRUE(dialog);
    // The slider runs from 0 to 100 and the volume from 0 to 1: 0.8 shows as 80, and 25 below sets
    // 0.25.
    EXPECT_NEAR(dialog->m_sliderYinLiang->value(), 80.0, 1e-4);
    // A copy of all stored entries, compared after the change to prove that moving the slider
    // writes no preference.
    const auto stored = engine::Preferences::store().entries();
    dialog->m_sliderYinLiang->setValue(25);
    dialog->m_sliderYinLiang->onChanged().call();
    EXPECT_FLOAT_EQ(sound->bgmSound.volume(), 0.25f);
    EXPECT_TRUE(World::logged("25"));
    EXPECT_EQ(engine::Preferences::store().entries(), stored);
    // Closed and opened again, it shows the current volume.
    dialog->m_btnClose->onClick().call();
    EXPECT_TRUE(dialog->isDisposed());
    menu->OnBtnSettingCallback();
    // Locked again because reopening creates another dialog; `dialog` still refers to the disposed
    // one.
    EXPECT_NEAR(menu->m_UI_UISeting.lock()->m_sliderYinLiang->value(), 25.0, 1e-4);
}

TEST_F(MenuTest, TheAboutLinkOpensTheSocialPageSetting) {
    std::vector<std::string> opened;
    // Stands in for the system's opener, so no browser starts; returning true reports the link as
    // opened. It refers to the local `opened`, so it must be removed before the test returns.
    engine::App::setUrlOpener([&](std::string_view u) {
        opened.emplace_back(u);
        return true;
    });
    engine::Settings::set("socialPageUrl", "https://example.org/husky-page");
    openMenu();
    menu->OnBtnAboutCallback();
    auto about = menu->m_UI_UIAbout.lock();
    ASSERT_TRUE(about);
    about->m_n62->onClick().call();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/husky-page"});
    engine::Settings::set("socialPageUrl", "");
    about->m_n62->onClick().call();
    EXPECT_EQ(opened.size(), 1u);
    engine::App::setUrlOpener(nullptr);
}

TEST_F(MenuTest, TheAboutLinkSaysSoWhenNothingCouldOpenIt) {
    // Returning false reports that nothing could open the link, which is what brings up the
    // message.
    engine::App::setUrlOpener([](std::string_view) { return false; });
    engine::Settings::set("socialPageUrl", "https://example.org/husky-page");
    openMenu();
    menu->OnBtnAboutCallback();
    auto about = menu->m_UI_UIAbout.lock();
    ASSERT_TRUE(about);
    // No message is up before the click, so the one found afterwards comes from it.
    EXPECT_FALSE(overlayOf("UIYes"));
    about->m_n62->onClick().call();
    auto message = overlayOf("UIYes");
    ASSERT_TRUE(message);
    // Compared with the text table instead of a literal, so the test does not depend on the
    // wording.
    EXPECT_EQ(textOf(message, "lblContent"), data().getLocalValue("cannotopenpage"));
    EXPECT_EQ(textOf(message, "lblTitle"), data().getLocalValue("notice"));
    EXPECT_TRUE(World::logged("the social page could not be opened"));
    engine::Settings::set("socialPageUrl", "");
    engine::App::setUrlOpener(nullptr);
}

// A whole value has no decimal point, while a fraction keeps its digits.
TEST(SliderText, DecimalText) {
    EXPECT_EQ(UIQuillor::UI_UISeting::decimalText(25), "25");
    EXPECT_EQ(UIQuillor::UI_UISeting::decimalText(37.5), "37.5");
    EXPECT_EQ(UIQuillor::UI_UISeting::decimalText(0), "0");
}

// A comic scene as the shipped ones are built, with its timings given.
struct ComicTest : FlowTest {
    // These three point into the scene play() loaded last; the next play() replaces that scene,
    // and they are set anew.
    manhuaController* comic = nullptr;
    engine::TextLabel* time = nullptr;
    engine::PressButton* skip = nullptr;

    // Component types have to be registered before play() loads a description that names them. The
    // empty scenes are the places a comic can lead to.
    void SetUp() override {
        FlowTest::SetUp();
        engine::registerEngineComponents();
        shell::registerShellComponents();
        for (auto n : {"Main", "Level_CanKuiDaShu", "Level_Hot"}) addEmptyScene(n);
    }
    void play(const std::string& scene, int wait, int level) {
        // One child for each language, with the same order in `lang` and `paths`. That order gives
        // the indexes the language test expects: zh 0, ja 1, en 2, ko 3, tw 4.
        nlohmann::json lang = nlohmann::json::array();
        nlohmann::json paths = nlohmann::json::array();
        for (auto l : {"zh", "ja", "en", "ko", "tw"}) {
            lang.push_back({{"name", l}, {"components", {{{"type", "SkeletonAnimation"}, {"fields", {{"data", l}}}}}}});
            paths.push_back(std::string("Spine/") + l);
        }
        // The parts refer to each other by path: the controller to the time label and the skip
        // button, and the button's press to callback_skip on ManHua. Skip starts inactive, so that
        // showing it is the controller's doing.
        nlohmann::json desc = {
            {"name", scene},
            {"objects",
             {{{"name", "ManHua"},
               {"components",
                {{{"type", "manhuaController"},
                  {"fields",
                   {{"willGoToLevel", level}, {"waitTime", wait}, {"timeBoard", "Canvas/Time"}, {"canvas", "Canvas"},
                    {"btnSkip", "Canvas/Skip"}, {"spineOBJ", "Spine"}}}}}}},
              {{"name", "Spine"},
               {"components", {{{"type", "SpineController"}, {"fields", {{"spineObj", paths}}}}}},
               {"children", lang}},
              {{"name", "Canvas"},
               {"children",
                {{{"name", "Time"}, {"components", {{{"type", "TextLabel"}}}}},
                 {{"name", "Skip"},
                  {"active", false},
                  {"components", {{{"type", "PressButton"}, {"fields", {{"onPress", "ManHua.callback_skip"}}}}}}}}}}}}};
        world.load(desc);
        // Start steps run in the first frame, so the countdown's text is in place once play()
        // returns.
        world.frame();
        comic = engine::findFirst<manhuaController>();
        ASSERT_NE(comic, nullptr);
        time = comic->timeBoard.get();
        skip = comic->btnSkip.get();
        ASSERT_TRUE(time && skip);
    }
    // Scene changes asked for so far: each covered change puts one overlay up.
    static int changes() { return countOf("UILoadingWithBack") + countOf("UIWhichDay"); }
};

TEST_F(ComicTest, CountsDownAndEndsAtItsLength) {
    struct Case {
        int wait;
        double endsAfter;
    };
    // A wait of 0 does not end the comic at once: it still lasts 1 second, as long as a wait of 1
    // would.
    for (Case c : {Case{10, 10.0}, Case{0, 1.0}}) {
        game().isFromStoryList = true;
        play("ManHua02", c.wait, 21);
        EXPECT_EQ(time->text(), std::to_string(c.wait));
        if (c.wait == 10) {
            world.seconds(1);
            EXPECT_EQ(time->text(), "9");
        }
        // Stops two frames short of the end, then steps three to pass it; the margin absorbs
        // rounding. With a wait of 10, one second has already gone, so 9 seconds less two frames
        // remain.
        world.seconds(c.endsAfter - (c.wait == 10 ? 1.0 : 0.0) - 2 * World::kFrame);
        EXPECT_FALSE(comic->isBreak) << c.wait;
        world.seconds(3 * World::kFrame);
        EXPECT_TRUE(comic->isBreak) << c.wait;
        EXPECT_FALSE(comic->canvas->isActive());
        // From the list: back to the main menu although the comic leads to 21.
        EXPECT_EQ(countOf("UILoadingWithBack"), 1) << c.wait;
        world.seconds(2.2);
        EXPECT_EQ(engine::Scenes::activeName(), "Main");
        // Overlays stay on the root across scene loads; closing them lets the next case count from
        // zero.
        for (auto& o : ui::root().children()) GameController::closeOverlay(o);
    }
}

TEST_F(ComicTest, TheSkipButtonShowsAfterThreeSeconds) {
    play("ManHua01", 10, 1);
    // Still hidden two frames before 3 seconds, and visible once three more frames have passed.
    world.seconds(3 - 2 * World::kFrame);
    EXPECT_FALSE(skip->object().isActive());
    world.seconds(3 * World::kFrame);
    EXPECT_TRUE(skip->object().isActive());
    // The story counts as played although its 10 seconds are not over.
    EXPECT_TRUE(Prefs::IsStory01Played());
}

TEST_F(ComicTest, EndsOnceWhenSkippedTwiceOrAsTheCountdownEnds) {
    // Not opened from the story list, so the comic goes on to its level instead of the main menu.
    game().isFromStoryList = false;
    play("ManHua01", 1, 1);
    // Two frames short of 1 second, then one more frame, which leaves the countdown's last frame
    // for after the presses. The end is thus asked for three times, twice by skipping and once by
    // time, and only one scene change may follow.
    world.seconds(1 - 2 * World::kFrame);
    world.frame();
    // The press comes in the frame in which the countdown reaches 0.
    comic->callback_skip();
    comic->callback_skip();
    world.frame();
    EXPECT_EQ(changes(), 1);
    ASSERT_TRUE(game().mLevelScenes);
    EXPECT_EQ(game().mLevelScenes->Index, "1");
    world.seconds(2.2);
    EXPECT_EQ(engine::Scenes::activeName(), "Level_CanKuiDaShu");
}

TEST_F(ComicTest, ThePlayersLanguagePicksTheAnimation) {
    struct Case {
        const char* language;
        int shown;
    };
    for (Case c : {Case{"Chinese", 0}, Case{"Japan", 1}, Case{"English", 2}, Case{"Korean", 3},
                   Case{"TraditionalChinese", 4}, Case{"Klingon", 0}}) {
        // Set before play(), because the comic chooses its animation when it starts.
        Language::Instance().currentLanguage = c.language;
        play("ManHua01", 10, 1);
        auto* spine = engine::findFirst<SpineController>();
        ASSERT_EQ(spine->spineObj.size(), 5u);
        // Exactly one animation may play. The unknown language Klingon falls back to index 0.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(spine->spineObj[static_cast<std::size_t>(i)]->playing(), i == c.shown) << c.language << " " << i;
        // Index 9 is beyond the five entries and yields the first. The call also starts it: with
        // Japan, entry 0 was still until here, yet it plays on the next line.
        EXPECT_EQ(spine->GetSpine(9), spine->spineObj[0].get());
        EXPECT_TRUE(spine->spineObj[0]->playing());
    }
    Language::Instance().currentLanguage = "Chinese";
}

// Nothing but the first panel in the player's language is ever drawn: the frame
// drawn right after the scene load (before any start step) already shows it alone.
TEST_F(ComicTest, TheFirstFrameShowsOnlyTheFirstPanelInThePlayersLanguage) {
    // Uses the shipped scenes rather than the small one from play(), and steps no frame, so the
    // active flags are exactly what loading left.
    ASSERT_TRUE(engine::Runtime::get().loadSceneDescriptions((shelltest::kShippedAssets / "scenes").string()));
    for (const char* language : {"Chinese", "English", "TraditionalChinese"}) {
        Language::Instance().currentLanguage = language;
        for (const char* scene : {"Help", "ManHua01", "ManHua02"}) {
            SCOPED_TRACE(std::string(scene) + " " + language);
            ASSERT_TRUE(engine::Runtime::get().loadSceneNow(scene));
            std::vector<std::string> shown;
            for (auto& root : engine::Runtime::get().roots()) {
                // Roots of the scene loaded before may still be listed as destroyed; counting
                // their panels would add false entries.
                if (root->isDestroyed() || root->name() != "Spine") continue;
                for (auto& lang : root->children())
                    for (auto& panel : lang->children())
                        if (panel->isActive()) shown.push_back(lang->name() + "/" + panel->name());
            }
            // The whole list is compared, so a second visible panel fails as surely as a wrong
            // one. For English it must be just English/Panel1.
            EXPECT_EQ(shown, std::vector<std::string>{std::string(language) + "/Panel1"});
        }
    }
    Language::Instance().currentLanguage = "Chinese";
}

}  // namespace
