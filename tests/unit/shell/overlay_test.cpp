// The shared overlay idioms: opening an item on the root, closing it from a
// button, and the guarded handler of a component.
#include <gtest/gtest.h>

#include "UIQuillor/UI_UIYes.h"
#include "flow_world.h"
#include "shell/guarded.h"
#include "shell/overlay.h"

using shelltest::FlowTest;

namespace {

using Overlay = FlowTest;

TEST_F(Overlay, OpensOnTopSizedToTheRootCentredAndNamedWhenAsked) {
    auto plain = shell::openOverlay<UIQuillor::UI_UIYes>();
    auto named = shell::openOverlay<UIQuillor::UI_UIYes>("someDialog");
    auto byName = shell::openOverlay("UIQuillor", "UIYes", "otherDialog");
    ASSERT_TRUE(plain && named && byName);
    EXPECT_EQ(ui::root().getChild("someDialog"), named);
    EXPECT_EQ(ui::root().getChild("otherDialog"), byName);
    EXPECT_EQ(ui::root().children().back(), byName);
    for (const std::shared_ptr<ui::Component>& o : {std::static_pointer_cast<ui::Component>(plain),
                                                    std::static_pointer_cast<ui::Component>(named), byName}) {
        EXPECT_EQ(o->parent(), &ui::root());
        EXPECT_EQ(o->width(), ui::root().width());
        EXPECT_EQ(o->height(), ui::root().height());
        EXPECT_EQ(o->x(), 0);
    }
}

TEST_F(Overlay, TheCloseButtonRunsItsCallFirstThenDisposesTheOverlay) {
    auto dialog = shell::openOverlay<UIQuillor::UI_UIYes>();
    ASSERT_TRUE(dialog && dialog->m_btnClose);
    bool onRootAtCall = false;
    shell::closeOn(dialog->m_btnClose, dialog, [&] { onRootAtCall = dialog->parent() != nullptr; });
    auto button = dialog->m_btnClose;
    button->onClick().call();
    EXPECT_TRUE(onRootAtCall);
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_EQ(countOf("UIYes"), 0);
    // The handler holds the dialog weakly: once it is gone a tap does nothing.
    std::weak_ptr<UIQuillor::UI_UIYes> weak = dialog;
    dialog.reset();
    EXPECT_TRUE(weak.expired());
    button->onClick().call();
    shell::closeOn(nullptr, weak.lock());  // no button, no handler
}

// Counts outside the component, so the count stays readable once it is gone.
int calls = 0;
struct Counter : engine::Component {
    void bump() { ++calls; }
    void take(int v) { calls += v; }
};

TEST_F(Overlay, AGuardedHandlerCallsItsComponentOnlyWhileItLives) {
    auto& object = engine::Runtime::get().createObject("counter");
    auto& counter = object.add<Counter>();
    auto bump = shell::guarded(&counter, &Counter::bump);
    auto take = shell::guarded(&counter, &Counter::take);
    calls = 0;
    bump();
    take(7);
    EXPECT_EQ(calls, 8);
    engine::destroy(object);
    world.frame();
    bump();  // the component is gone: nothing happens
    take(7);
    EXPECT_EQ(calls, 8);
}

}  // namespace
