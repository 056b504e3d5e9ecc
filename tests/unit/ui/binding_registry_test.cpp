// The item-extension registry: replacement on re-registration, life beyond
// the package, and use for every object built from an item (children, list
// items, loader contents), with each object complete before its parent's
// construct step runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindDemo/BindDemoBinder.h"
#include "BindDemo/UI_OkButton.h"
#include "BindDemo/UI_Panel.h"
#include "BindDemo/UI_Row.h"
#include "package_test_support.h"
#include "ui/ui.h"

namespace {

using pkgtest::PackageTest;

using RegistryTest = pkgtest::BindDemoTest;

// Records the moment each construct step runs.
std::vector<std::string>* journal = nullptr;

class RowA : public BindDemo::UI_Row {};
class RowB : public BindDemo::UI_Row {};

class TracedButton : public BindDemo::UI_OkButton {
public:
    void onConstruct() override {
        UI_OkButton::onConstruct();
        if (journal) journal->push_back("button " + name());
    }
};

class TracedPanel : public BindDemo::UI_Panel {
public:
    void onConstruct() override {
        UI_Panel::onConstruct();
        if (!journal) return;
        journal->push_back("panel");
        // Everything exists, the initial pages are applied, auto-play has not started.
        seenChildren = numChildren();
        seenControllers = numControllers();
        seenTransitions = numTransitions();
        noteShown = m_note && m_note->displayed();
        spinPlaying = m_spin && m_spin->playing();
        okFieldsSet = m_ok && m_ok->m_title && m_ok->m_button;
    }
    int seenChildren = -1, seenControllers = -1, seenTransitions = -1;
    bool noteShown = true, spinPlaying = true, okFieldsSet = false;
};

TEST_F(RegistryTest, RegisteringAgainReplacesTheEntry) {
    ui::ItemRegistry::set(BindDemo::UI_Row::URL, [] { return std::make_shared<RowA>(); });
    EXPECT_NE(std::dynamic_pointer_cast<RowA>(ui::create("BindDemo", "Row")), nullptr);
    const std::size_t size = ui::ItemRegistry::size();
    ui::ItemRegistry::set(BindDemo::UI_Row::URL, [] { return std::make_shared<RowB>(); });
    EXPECT_EQ(ui::ItemRegistry::size(), size);
    auto row = ui::create("BindDemo", "Row");
    EXPECT_NE(std::dynamic_pointer_cast<RowB>(row), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<RowA>(row), nullptr);
    // A row is still a UI_Row, so the generated factory returns it typed.
    EXPECT_NE(BindDemo::UI_Row::CreateInstance(), nullptr);
}

TEST_F(RegistryTest, TheRegistryOutlivesThePackage) {
    ui::Packages::remove("BindDemo");
    EXPECT_TRUE(ui::ItemRegistry::has(BindDemo::UI_Panel::URL));
    ASSERT_NE(ui::Packages::add("BindDemo"), nullptr);
    auto panel = BindDemo::UI_Panel::CreateInstance();  // no second BindAll
    ASSERT_NE(panel, nullptr) << allErrors();
    EXPECT_NE(panel->m_ok, nullptr);
}

TEST_F(RegistryTest, EveryObjectOfARegisteredItemIsOfItsClass) {
    auto panel = BindDemo::UI_Panel::CreateInstance();
    ASSERT_NE(panel, nullptr) << allErrors();
    // A child.
    static_assert(std::is_same_v<decltype(panel->m_ok), std::shared_ptr<BindDemo::UI_OkButton>>);
    EXPECT_EQ(panel->m_ok, panel->getChild("ok"));
    EXPECT_NE(panel->m_ok->m_title, nullptr);
    // Items the package places in a list, and items the list makes itself.
    panel->m_rows->setNumItems(3);
    ASSERT_EQ(panel->m_rows->numChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto row = std::dynamic_pointer_cast<BindDemo::UI_Row>(panel->m_rows->childAt(i));
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->m_ok, nullptr);  // a bound item inside a bound item
        EXPECT_NE(row->m_label, nullptr);
    }
    // A loader's content.
    ui::Loader loader;
    loader.setUrl(BindDemo::UI_Row::URL);
    EXPECT_NE(std::dynamic_pointer_cast<BindDemo::UI_Row>(loader.content()), nullptr);
    // Plain toolkit children stay plain.
    const ui::Object& plain = *panel->m_plain;
    EXPECT_EQ(typeid(plain), typeid(ui::Button));
}

TEST_F(RegistryTest, ChildrenAreCompleteBeforeTheParentsConstructStep) {
    std::vector<std::string> log;
    journal = &log;
    ui::ItemRegistry::set(BindDemo::UI_OkButton::URL, [] { return std::make_shared<TracedButton>(); });
    ui::ItemRegistry::set(BindDemo::UI_Panel::URL, [] { return std::make_shared<TracedPanel>(); });
    auto panel = std::dynamic_pointer_cast<TracedPanel>(ui::create("BindDemo", "Panel"));
    journal = nullptr;
    ASSERT_NE(panel, nullptr) << allErrors();
    // The panel's own button, then the buttons inside the two rows of its list, then the panel.
    const std::vector<std::string> expected{"button ok", "button ok", "button ok", "panel"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(panel->seenChildren, 9);
    EXPECT_EQ(panel->seenControllers, 1);
    EXPECT_EQ(panel->seenTransitions, 2);
    EXPECT_FALSE(panel->noteShown);
    EXPECT_FALSE(panel->spinPlaying);
    EXPECT_TRUE(panel->okFieldsSet);
    EXPECT_TRUE(panel->m_spin->playing());  // started once construction is over
}

}  // namespace
