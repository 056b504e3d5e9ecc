/*
 * Wires a room where three actions end the level: either mushroom given to the dog, or a tap on
 * the mouse hole. No progress is stored, so each of these works from the start, as soon as its
 * item or prop can be reached. The dog's change is shown on the dog's own controller, while
 * ending() names the page of the level, so the two indexes are independent.
 */
#include "level/levels/level_laoshujia.h"

#include "UIQuillor/UI_ContentLaoShuJia.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_dumogu.h"
#include "UIQuillor/UI_suoxiaogu.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"

void LevelLaoShuJia::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_bingxiang->isOnDropOn = false;
    c.m_bingxiang->stateBangding();
    c.m_bingxiang->onOpenbingxiang = bind(&LevelLaoShuJia::onOpenbingxiang);
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelLaoShuJia::onOpenguizi);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelLaoShuJia::isTrunOnChatou);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelLaoShuJia::onDropOnDogIdle);
    c.m_dogzhongdu->isOnDropOn = false;
    c.m_dogzhongdu->stateBangding();
    c.m_laoshudong->isOnDropOn = false;
    c.m_laoshudong->stateBangding();
    c.m_laoshudong->onClicked = bind(&LevelLaoShuJia::onClickedLaoShuDong);
    markPickable(*c.m_dumogu);
    markPickable(*c.m_suoxiaogu);
    hookEndings({"t2"}, {"t1", "t3"});
}

void LevelLaoShuJia::onOpenbingxiang(bool open) {
    auto& mushroom = m_UI_LevelCurrent->m_Content->m_dumogu;
    // The mushroom follows the fridge door until it is picked up and leaves the scene.
    if (inScene(mushroom)) mushroom->setVisible(open);
}

void LevelLaoShuJia::onOpenguizi(bool) {}

void LevelLaoShuJia::isTrunOnChatou(bool) {}

void LevelLaoShuJia::onClickedLaoShuDong() {
    // The loss starts at once, and the trap is heard one second into it.
    delay(kTrapSeconds, [this] { sound("pia"); });
    ending(-1, 2);
}

void LevelLaoShuJia::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDogIdle: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_dumogu)) {
        sound("dogzhongdu");
        c.m_dogzhongdu->play_dogzhongdu();
        // The dog goes to index 2 of its own controller, while the level goes to page 3 below.
        m_LevelController->playStoryIndex(2, c.m_dogidle->m_c1, true);
        ending(-2, 3);
    } else if (isItem(dropped, c.m_suoxiaogu)) {
        m_LevelController->playStoryIndex(3, c.m_dogidle->m_c1, true);
        ending(1, 4);
        // The pan waits 1.2 s, so the shrunken dog is seen before the view leaves it.
        delay(kPanSeconds, [this] { panLeft(); });
    }
}
