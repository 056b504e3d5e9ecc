// The hooks of a drop target, shown on the HUD's trash: the "selected" loop
// while hovered, the drop reported with the dropped item's name and the own name.
#include <gtest/gtest.h>

#include "level/props/ui_comptrash.h"
#include "level/props/drop_target.h"
#include "level_world.h"
#include "ui/transition.h"

using leveltest::LevelTest;

namespace {

TEST_F(LevelTest, HoverLoopsSelectedOnceAndDragEndStopsIt) {
    auto trash = UIQuillor::UI_compTrash::CreateInstance();
    ASSERT_TRUE(trash);
    trash->stateBangding();
    auto selected = trash->m_selected;
    for (int i = 0; i < 3; ++i) {
        trash->dispatchEvent(ui::events::dragMove);
        world.seconds(0.4);
    }
    EXPECT_TRUE(selected->playing());
    world.seconds(3);  // loops without end
    EXPECT_TRUE(selected->playing());
    trash->dispatchEvent(ui::events::dragEnd);
    EXPECT_FALSE(selected->playing());
    trash->dispatchEvent(ui::events::dragEnd);  // not playing: nothing
    EXPECT_FALSE(selected->playing());
}

TEST_F(LevelTest, ADropReportsTheItemIdentityAndTheOwnNameThroughTheCallbackOfThatMoment) {
    auto trash = UIQuillor::UI_compTrash::CreateInstance();
    trash->setName("comTrash");
    trash->stateBangding();
    trash->dispatchEvent(ui::events::drop, std::string("n140"));  // no callback yet: nothing
    std::string got;
    trash->onDropOn = [&](const std::string& dropped, const std::string& own) { got = dropped + "|" + own; };
    auto item = std::static_pointer_cast<ui::Object>(std::make_shared<ui::Component>());
    item->setName("n141");
    item->dispose();  // a dragged item is disposed by then; its name still reads
    trash->dispatchEvent(ui::events::drop, item);
    EXPECT_EQ(got, "n141|comTrash");
}

TEST_F(LevelTest, APlainDropTargetHasTheSameHooks) {
    auto prop = std::make_shared<level::DropTarget>();
    prop->setName("box");
    auto selected = std::make_shared<ui::Transition>("selected");
    selected->setDuration(0.5);
    prop->addTransition(selected);
    EXPECT_FALSE(prop->hasEventListeners(ui::events::drop));
    prop->stateBangding();
    EXPECT_TRUE(prop->hasEventListeners(ui::events::drop));
    prop->dispatchEvent(ui::events::dragMove);
    EXPECT_TRUE(selected->playing());
    prop->dispatchEvent(ui::events::dragEnd);
    EXPECT_FALSE(selected->playing());
    std::string got;
    prop->onDropOn = [&](const std::string& dropped, const std::string& own) { got = dropped + "|" + own; };
    prop->dispatchEvent(ui::events::drop, std::string("n9"));
    EXPECT_EQ(got, "n9|box");
}

}  // namespace
