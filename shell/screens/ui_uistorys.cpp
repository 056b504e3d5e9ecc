/*
 * Marks the comics in the list as played or not and starts the one that is tapped. A tap passes
 * through onClickedStoryItem, which remembers the item, to showStoryDetail, which empties the UI
 * root and asks the GameController for the scene.
 */
#include "shell/screens/ui_uistorys.h"

#include "engine/log.h"
#include "shell/game_controller.h"
#include "shell/prefs.h"
#include "ui/controller.h"
#include "ui/event.h"
#include "ui/list.h"
#include "ui/root.h"

namespace UIQuillor {

void UI_UIStorys::Init() {
    if (isDisposed() || !m_n53) return;
    std::weak_ptr<ui::Object> self = weak_from_this();
    m_n53->onClickItem().add([self](ui::EventContext& c) {
        if (auto s = std::static_pointer_cast<UI_UIStorys>(self.lock())) s->onClickedStoryItem(c);
    });
    if (auto first = m_n53->childAs<UIQuillor::UI_storyitem>(0)) {
        first->NumberId = 1;
        // Page 0 means not played for both comics, but the played page differs: 1 for the first
        // comic, 2 for the second.
        if (first->m_c1) first->m_c1->setSelectedIndex(Prefs::IsStory01Played() ? 1 : 0);
    }
    if (auto second = m_n53->childAs<UIQuillor::UI_storyitem>(1)) {
        second->NumberId = 2;
        if (second->m_c1) second->m_c1->setSelectedIndex(Prefs::IsStory02Played() ? 2 : 0);
    }
    if (auto third = m_n53->childAt(2)) third->setVisible(false);
}

void UI_UIStorys::onClickedStoryItem(ui::EventContext& context) {
    auto* obj = context.dataAs<std::shared_ptr<ui::Object>>();
    // The dynamic cast turns away list entries of another type.
    auto item = obj ? std::dynamic_pointer_cast<UIQuillor::UI_storyitem>(*obj) : nullptr;
    if (!item) return;
    UI_storyitem = item;
    showStoryDetail();
}

void UI_UIStorys::showStoryDetail() {
    // Checked before anything is disposed, so without a GameController the menu stays up.
    if (!UI_storyitem || !GameController::inst) return;
    // This list is among the children disposed below; keep it alive until the end.
    auto self = shared_from_this();
    const int number = UI_storyitem->NumberId;
    GameController::inst->isFromStoryList = true;
    for (auto& child : ui::root().children()) {
        child->removeFromParent();
        child->dispose();
    }
    GameController::inst->ChangeSceneToStory(number);
}

}  // namespace UIQuillor
