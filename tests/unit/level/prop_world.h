#pragma once
// A world on the shipped assets with the game's package bound and a sound
// controller that knows the props' sounds; props are made from the package,
// put on the root at (100, 100) and tapped or dropped on through the root.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UIQuillor/UIQuillorBinder.h"
#include "engine/audio.h"
#include "level/drag_and_drop_manager.h"
#include "level/level_boot.h"
#include "shell/packages.h"
#include "shell_world.h"
#include "ui/component.h"
#include "ui/controller.h"
#include "ui/root.h"
#include "ui/transition.h"

namespace proptest {

struct PropTest : ::testing::Test {
    shelltest::World world{TAILWAG_ASSETS_DIR};

    void SetUp() override {
        shell::setBinder("UIQuillor", [] { UIQuillor::UIQuillorBinder::BindAll(); });
        ASSERT_TRUE(shell::addPackage("UIQuillor"));
        level::boot();
        nlohmann::json list = nlohmann::json::array();
        for (const char* s : {"qiangqiang", "dog2", "wolf", "door1", "door2", "x"})
            list.push_back({{"soundName", s}, {"audioClip", std::string("audio/") + s + ".wav"}});
        world.load({{"name", "Props"},
                    {"objects", {{{"name", "sound"},
                                  {"components", {{{"type", "soundController"}, {"fields", {{"sound_List", list}}}}}}}}}});
        engine::Audio::clearPlayed();
    }
    void TearDown() override { DragAndDropManager::setInst(nullptr); }

    // Made from its package item and put on the root at (100, 100), named as in a level.
    template <class T>
    std::shared_ptr<T> place(const std::string& name = "prop") {
        auto p = T::CreateInstance();
        EXPECT_TRUE(p) << name;
        if (!p) return p;
        p->setName(name);
        p->setXY(100, 100);
        ui::root().addChild(p);
        return p;
    }

    static std::vector<std::string> sounds() { return engine::Audio::played(); }

    // A press and release 10 points inside the object's top-left corner.
    static void tap(const ui::Object& o) {
        const ui::Vec2 p = o.localToRoot({10, 10});
        ui::root().pointerDown(0, p);
        ui::root().pointerUp(0, p);
    }
    // A backpack item named `dropped` dragged from empty ground and released
    // 10 points inside the object's top-left corner.
    static void drop(const ui::Object& o, const std::string& dropped = "n140") {
        auto& m = DragAndDropManager::inst();
        ui::root().pointerDown(1, {1200, 700});
        m.StartDrag(nullptr, "", dropped, 1);
        const ui::Vec2 p = o.localToRoot({10, 10});
        ui::root().pointerMove(1, p);
        ui::root().pointerUp(1, p);
    }
    // What the frame sends to a drop target under a dragged item.
    static bool highlightsOnHover(ui::Component& c) {
        c.dispatchEvent(ui::events::dragMove);
        auto selected = c.getTransition("selected");
        const bool playing = selected && selected->playing();
        c.dispatchEvent(ui::events::dragEnd);
        EXPECT_FALSE(selected && selected->playing());
        return playing;
    }
    static int page(const std::shared_ptr<ui::Controller>& c) { return c->selectedIndex(); }
};

}  // namespace proptest
