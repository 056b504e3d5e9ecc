// Every full-screen item (dialog, overlay, screen) blocks what lies beneath it:
// a tap anywhere on it reaches the item or one of its own controls, never
// something under it.
#include <gtest/gtest.h>

#include "flow_world.h"
#include "ui/package.h"
#include "ui/ui.h"

using shelltest::FlowTest;

namespace {

using DialogBlock = FlowTest;

bool inside(const ui::Object* hit, const ui::Object& top) {
    for (const ui::Object* p = hit; p; p = p->parent())
        if (p == &top) return true;
    return false;
}

TEST_F(DialogBlock, ATapOnAnyFullScreenItemNeverReachesWhatIsBeneath) {
    ASSERT_TRUE(shell::addPackage("RulesFit"));
    auto& root = ui::root();
    int checked = 0;
    for (const char* package : {"UIQuillor", "RulesFit"}) {
        auto* pkg = ui::Packages::find(package);
        ASSERT_NE(pkg, nullptr) << package;
        for (auto* itemPtr : pkg->items()) {
            const auto& item = *itemPtr;
            if (item.size.x != root.width() || item.size.y != root.height()) continue;
            // The level's HUD: the level scene beneath takes the taps between its controls.
            if (item.name == "UILevel") continue;
            auto beneath = std::make_shared<ui::Graph>();
            beneath->setSize(root.width(), root.height());
            root.addChild(beneath);
            auto top = ui::create(package, item.name);
            ASSERT_TRUE(top) << item.name;
            top->setSize(root.width(), root.height());
            root.addChild(top);
            int leaks = 0;
            for (float y = 5; y < root.height(); y += 30)
                for (float x = 5; x < root.width(); x += 30)
                    if (!inside(root.hitTest({x, y}), *top)) ++leaks;
            EXPECT_EQ(leaks, 0) << package << "/" << item.name << ": taps that reach beneath it";
            top->dispose();
            beneath->dispose();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
