/*
 * Loads a one-object level scene into the test world and drives it by touch. SetUp registers the
 * level script, loads the scene, runs one frame and then keeps pointers to the controller and the
 * script; view(), content(), hud() and bag() reach the UI through that script pointer. The touch
 * helpers send pointer 0 to the UI root and run frames between events, so whatever lies on top
 * takes the touch. The sound and log records are cleared last, so a test counts only what it
 * caused itself.
 */
#pragma once
// The test level loaded in a level world, with helpers that touch it the way
// a finger does (through hit-testing).
#include <algorithm>
#include <string>
#include <vector>

#include "UIQuillor/UI_UILevel.h"
#include "engine/audio.h"
#include "level/drag_and_drop_manager.h"
#include "level/level_controller.h"
#include "level_world.h"
#include "shell/sound_controller.h"
#include "tests/fixture/level_fixture.h"
#include "UIQuillor/UI_FixtureBox.h"
#include "ui/list.h"

namespace leveltest {

struct FixtureLevel : LevelTest {
    LevelController* frame = nullptr;
    LevelFixture* script = nullptr;

    void SetUp() override {
        LevelTest::SetUp();
        auto& sounds = soundController::instance->sound_List;
        // "dog2" becomes a clip named "dog2" with the path "audio/dog2.wav", listed under the key
        // "dog2".
        for (auto name : {"itemClicked", "dog2", "door1"}) sounds.push_back({{name, std::string("audio/") + name + ".wav"}, name});
        // Has to come before world.load, which names the component by this string.
        engine::Runtime::get().registerComponent<LevelFixture>("LevelFixture");
        game().mLevelScenes = game().mLevelScenesList.front();
        world.load({{"name", "Level_Fixture"},
                    {"objects", {{{"name", "Level"},
                                  {"components", {{{"type", "LevelController"}}, {{"type", "LevelFixture"}}}}}}}});
        world.frame();
        frame = engine::findFirst<LevelController>();
        script = engine::findFirst<LevelFixture>();
        // A fatal failure here makes gtest skip the test body, so tests and helpers use both
        // pointers without checking them.
        ASSERT_TRUE(frame && script);
        engine::Audio::clearPlayed();
        engine::Log::clearHistory();
    }
    void TearDown() override { DragAndDropManager::setInst(nullptr); }

    // Still usable after DisposeCurrentLevel: the script's pointer stays set, and tests read the
    // disposed view through it.
    UIQuillor::UI_LevelFixture& view() { return *script->m_UI_LevelCurrent; }
    UIQuillor::UI_ContentFixture& content() { return *view().m_Content; }
    UIQuillor::UI_UILevel& hud() { return *view().m_UI; }
    ui::List& bag() { return *hud().m_BackPack; }
    bool blocked() { return view().m_block->visible(); }

    // Takes the middle in the object's own coordinates and maps it to the root: a 100 by 40 object
    // gives the local point (50, 20).
    static ui::Vec2 centre(const ui::Object& o) { return o.localToRoot({o.width() / 2, o.height() / 2}); }
    void tapAt(ui::Vec2 p) {
        ui::root().pointerDown(0, p);
        world.frame();
        ui::root().pointerUp(0, p);
        world.frame();
    }
    void tap(const ui::Object& o) { tapAt(centre(o)); }
    // Presses the backpack item in slot `slot` and moves the finger to `to` in steps.
    void dragFromSlot(int slot, ui::Vec2 to) {
        auto item = bag().childAt(slot);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(item);
        const ui::Vec2 from = centre(*item);
        ui::root().pointerDown(0, from);
        world.frame();
        // Moves by eighths with a frame after each: from x 100 to x 500 the finger passes 150, 200
        // and so on, and the last step lands on the target. It stays down until release().
        for (int i = 1; i <= 8; ++i) {
            const float t = i / 8.0f;
            ui::root().pointerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            world.frame();
        }
    }
    void release() {
        // Lifts the finger where it last was, so the drop point is the end of the drag.
        ui::root().pointerUp(0, ui::root().touchPosition(0));
        world.frame();
    }
    void dropFromSlot(int slot, ui::Vec2 to) {
        dragFromSlot(slot, to);
        release();
    }
    // The backpack's names in slot order; an item still hidden is "name?".
    std::vector<std::string> backpack() {
        std::vector<std::string> names;
        for (auto& c : bag().children()) names.push_back(c->name() + (c->visible() ? "" : "?"));
        return names;
    }
    void pick(const ui::Object& item) {
        tap(item);
        // Right after the tap the new backpack item is still hidden; 0.6 s lets it appear.
        world.seconds(0.6);
    }
    // An empty spot of the content in the middle part.
    static ui::Vec2 ground() { return {640, 520}; }
    static int played(const std::string& sound) {
        auto& p = engine::Audio::played();
        return static_cast<int>(std::count(p.begin(), p.end(), sound));
    }
};

using Names = std::vector<std::string>;

}  // namespace leveltest
