/*
 * Gives each test a running shell on the shipped assets, and short helpers to find, read and click
 * what it shows on the UI root. SetUp registers the package binders before it adds the package,
 * then loads a scene with the five controllers; the tests reach two of them through their static
 * `inst` pointers. From there a test changes scenes through `world` and looks at the root's
 * children by name or by the package item they were built from.
 */
#pragma once
// A shell world on the shipped assets with the game's package bound and the
// persistent controllers loaded, for the dialogs, screens and scene flow.
#include <string>

#include "RulesFit/RulesFitBinder.h"
#include "UIQuillor/UIQuillorBinder.h"
#include "engine/runtime.h"
#include "level/level_boot.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/packages.h"
#include "shell/prefs.h"
#include "shell_world.h"
#include "ui/root.h"
#include "ui/text.h"

namespace shelltest {

inline const std::filesystem::path kShippedAssets = TAILWAG_ASSETS_DIR;

// The world is a member, so the engine starts before SetUp and stops when the fixture is
// destroyed. GoogleTest makes a new fixture for each test.
struct FlowTest : ::testing::Test {
    World world{kShippedAssets};

    void SetUp() override {
        shell::setBinder("UIQuillor", [] { UIQuillor::UIQuillorBinder::BindAll(); });
        // RulesFit only gets its binder here; SetUp does not add the package.
        shell::setBinder("RulesFit", [] { RulesFit::RulesFitBinder::BindAll(); });
        level::boot();
        ASSERT_TRUE(shell::addPackage("UIQuillor"));
        world.load(World::scene("Core", {"GameController", "DataController", "soundController", "adController",
                                         "LoadingCanvasController"}));
        // An ASSERT inside load() leaves only load(), so the controllers are checked again here
        // before they are used.
        ASSERT_NE(GameController::inst, nullptr);
        ASSERT_NE(DataController::inst, nullptr);
        DataController::inst->InitGame(Prefs::InitState());
    }

    GameController& game() { return *GameController::inst; }
    DataController& data() { return *DataController::inst; }

    // An empty scene of that name, loaded at once (the persistent objects stay).
    void enterScene(const std::string& name) { world.load(World::scene(name, {})); }
    // Only registers the description, without loading it, so that the code under test can go to
    // the scene itself.
    static void addEmptyScene(const std::string& name) {
        ASSERT_TRUE(engine::Runtime::get().addSceneDescription(World::scene(name, {}), "test"));
    }

    static std::shared_ptr<ui::Object> onRoot(const std::string& name) { return ui::root().getChild(name); }
    // The first child of the root built from that package item.
    static std::shared_ptr<ui::Component> overlayOf(const std::string& item) {
        // The result is null when no child matches, and also when the first match is not a
        // Component; the search does not go on past it.
        for (auto& c : ui::root().children())
            if (c->packageItemName() == item) return std::dynamic_pointer_cast<ui::Component>(c);
        return nullptr;
    }
    static int countOf(const std::string& item) {
        int n = 0;
        for (auto& c : ui::root().children()) n += c->packageItemName() == item;
        return n;
    }
    // A missing overlay or text field comes back as a readable marker, so a failed comparison says
    // what was absent instead of following a null pointer.
    static std::string textOf(const std::shared_ptr<ui::Component>& c, const std::string& child) {
        if (!c) return "<no overlay>";
        auto t = c->getChildAs<ui::TextField>(child);
        return t ? t->text() : "<no text " + child + ">";
    }
    // Calls the child's click event directly, with no pointer press or hit test on the root. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    static void click(const std::shared_ptr<ui::Component>& c, const std::string& child) {
        ASSERT_TRUE(c);
        auto o = c->getChild(child);
        ASSERT_TRUE(o) << child;
        o->onClick().call();
    }
};

}  // namespace shelltest
