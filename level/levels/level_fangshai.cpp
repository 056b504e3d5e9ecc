/*
 * Drives a chain of four drops in which each of the first three hands over the item that the next
 * one accepts. No handler here sets mStoryState: the order is kept by the items alone, since each
 * target checks for its own. Tapping the boy or running out the clock ends the level from any
 * point in the chain.
 */
#include "level/levels/level_fangshai.h"

#include "UIQuillor/UI_ContentFangShai.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_jiejiesit.h"
#include "UIQuillor/UI_xuanchuanhuaItem04.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelFangShai::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelFangShai::onClickedOnRoadClock);
    markPickable(*c.m_n114);
    c.m_n113->stateBangding();
    c.m_n113->onDropOn = bind(&LevelFangShai::onDropOnN113);
    c.m_n105->stateBangding();
    c.m_n105->onDropOn = bind(&LevelFangShai::onDropOnIdleDog);
    c.m_n115->stateBangding();
    c.m_n115->onClicked = bind(&LevelFangShai::onClickedOnBoy);
    // The boy answers both gestures with opposite results: a drop of m_n114 starts the chain,
    // while a plain tap loses.
    c.m_n115->onDropOn = bind(&LevelFangShai::onDropOnBoy);
    c.m_n118->stateBangding();
    c.m_n118->onDropOn = bind(&LevelFangShai::onDropOnSisiter);
    hookEndings({"t3"}, {"t2", "t4"});
}

void LevelFangShai::onDropOnBoy(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_n114)) return;
    m_LevelController->playStoryIndex();
    // Locked by hand while t5 plays. The timer gives m_n116 and unlocks after 1.2 seconds; without
    // that unlock the chain would stop here.
    m_LevelController->lockLevel();
    c.m_t5->play();
    delay(kPosterSeconds, [this] {
        autoPick(m_UI_LevelCurrent->m_Content->m_n116);
        m_LevelController->unlockLevel();
    });
}

void LevelFangShai::onDropOnN113(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_n116)) return;
    // The target disappears as m_n111 is handed over, so the two items become one.
    c.m_n113->setVisible(false);
    m_LevelController->playStoryIndex();
    autoPick(c.m_n111);
}

void LevelFangShai::onDropOnIdleDog(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n111)) return;
    storyPage(3, true);
    delay(kPanSeconds, [this] {
        panLeft();
        // The inner delay starts with the pan, so m_n122 and the unlock come 2.6 + 0.6 = 3.2
        // seconds after the drop.
        delay(kSprayerSeconds, [this] {
            autoPick(m_UI_LevelCurrent->m_Content->m_n122);
            m_LevelController->unlockLevel();
        });
    });
}

void LevelFangShai::onDropOnSisiter(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n122)) return;
    sound("penwu");
    ending(1, 2);
}

void LevelFangShai::onClickedOnBoy() {
    auto& boy = *m_UI_LevelCurrent->m_Content->m_n115;
    // The running transition is stopped first so that t1 and t2 don't play on the boy together.
    boy.m_t1->stop();
    boy.m_t2->play();
    ending(-2, 4);
}

void LevelFangShai::onClickedOnRoadClock(int) {
    sound("clockDi");
    if (++clocktime < 2) return;
    ending(-1, 1);
}
