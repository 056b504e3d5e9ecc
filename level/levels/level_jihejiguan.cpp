/*
 * Wires the room's props to handlers and turns door, socket and drop events into visibility
 * changes, filled safe slots and endings. The socket handler copies the power state into the safe,
 * while the handler that reveals the ham reads the socket itself. Drops on the safe fill its
 * slots; drops on the dog choose between a passing page and an ending. onStart has to run first,
 * since it makes all of these bindings.
 */
#include "level/levels/level_jihejiguan.h"

#include "UIQuillor/UI_ContentJiHeJiGuan.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_huotui.h"
#include "UIQuillor/UI_itemFang.h"
#include "UIQuillor/UI_itemYuan.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"

void LevelJiHeJiGuan::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The ham starts hidden but is marked pickable below with the other items, so onOpenBaoXianGui
    // only has to change its visibility.
    c.m_huotui->setVisible(false);
    c.m_bingxiang->isOnDropOn = false;
    c.m_bingxiang->stateBangding();
    c.m_bingxiang->isUpContainThings = true;
    c.m_bingxiang->onOpenbingxiang = bind(&LevelJiHeJiGuan::onOpenbingxiang);
    c.m_bingxiang->onOpenbingxiangUp = bind(&LevelJiHeJiGuan::onOpenbingxiangUp);
    c.m_yigui->isOnDropOn = false;
    c.m_yigui->isNeedClose = true;
    c.m_yigui->stateBangding();
    c.m_yigui->onOpen = bind(&LevelJiHeJiGuan::onOpenyigui);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelJiHeJiGuan::isTrunOnChatou);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelJiHeJiGuan::onDropOnDogIdle);
    c.m_baoxiangui->stateBangding();
    c.m_baoxiangui->onDropOn = bind(&LevelJiHeJiGuan::onDropOnBaoXianGui);
    c.m_baoxiangui->onOpen = bind(&LevelJiHeJiGuan::onOpenBaoXianGui);
    c.m_baoxiangui->canNotOpen = bind(&LevelJiHeJiGuan::canNotOpenBaoXianGui);
    for (ui::Object* item : std::initializer_list<ui::Object*>{
             c.m_itemSanJiao.get(), c.m_itemYuan.get(), c.m_itemFang.get(), c.m_itemYuan2.get(),
             c.m_itemDuoBian01.get(), c.m_itemDuoBian02.get(), c.m_huotui.get()})
        markPickable(*item);
    hookEndings({"t4"}, {"t3"});
}

void LevelJiHeJiGuan::onOpenbingxiang(bool) {}

// The circle follows the upper door both ways, shown on opening and hidden on closing; once it has
// left the scene the door no longer touches it.
void LevelJiHeJiGuan::onOpenbingxiangUp(bool open) {
    auto& circle = m_UI_LevelCurrent->m_Content->m_itemYuan;
    if (inScene(circle)) circle->setVisible(open);
}

void LevelJiHeJiGuan::onOpenyigui(bool open) {
    auto& square = m_UI_LevelCurrent->m_Content->m_itemFang;
    if (inScene(square)) square->setVisible(open);
}

void LevelJiHeJiGuan::isTrunOnChatou(bool on) { m_UI_LevelCurrent->m_Content->m_baoxiangui->isChaTou = on; }

// The socket is read at the moment the door moves. With it on, the ham follows the door; with it
// off, neither opening nor closing touches the ham. Switching the power on while the safe stands
// open therefore shows nothing until the next door event.
void LevelJiHeJiGuan::onOpenBaoXianGui(bool open) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (c.m_chatou->mChaTouState == UIQuillor::UI_chatou::On && inScene(c.m_huotui)) c.m_huotui->setVisible(open);
}

void LevelJiHeJiGuan::canNotOpenBaoXianGui() {
    if (GameController::inst) GameController::inst->showMessage("notice", "cannotopenbaoxiangui");
}

void LevelJiHeJiGuan::onDropOnBaoXianGui(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBaoXianGui: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    auto& safe = *c.m_baoxiangui;
    // Stays null unless one of the four accepted shapes was dropped, so a single test below stops
    // wrong drops before the story call and the slot fill. The second circle, for instance,
    // matches no branch and leaves the safe unchanged.
    void (UIQuillor::UI_baoxiangui::*fill)() = nullptr;
    if (isItem(dropped, c.m_itemYuan))
        fill = &UIQuillor::UI_baoxiangui::dropedYuan;
    else if (isItem(dropped, c.m_itemFang))
        fill = &UIQuillor::UI_baoxiangui::dropedFang;
    else if (isItem(dropped, c.m_itemSanJiao))
        fill = &UIQuillor::UI_baoxiangui::dropedSanJiao;
    else if (isItem(dropped, c.m_itemDuoBian02))
        fill = &UIQuillor::UI_baoxiangui::dropedDuoBian02;
    if (!fill) return;
    m_LevelController->playStoryIndex();
    (safe.*fill)();
}

void LevelJiHeJiGuan::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDogIdle: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_itemYuan2)) {
        sound("dog2");
        storyPage(1, false);
    } else if (isItem(dropped, c.m_itemDuoBian01)) {
        sound("dog2");
        storyPage(2, false);
    } else if (isItem(dropped, c.m_itemDuoBian02)) {
        // Only the sound and the animation wait 0.75 s; the ending below starts within this same
        // call, so the poisoning plays once the loss is already under way.
        delay(kPoisonSeconds, [this] {
            sound("dogzhongdu");
            m_UI_LevelCurrent->m_Content->m_dogzhongdu->play_dogzhongdu();
        });
        // The loss page lets the input go after 0.5 s; the ending latch keeps a
        // second ending from following.
        ending(-1, 3, false);
    } else if (isItem(dropped, c.m_huotui)) {
        sound("dog2");
        ending(1, 4);
    }
}
