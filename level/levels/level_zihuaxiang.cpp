/*
 * Leads the player through a chain of drops in which each step supplies the item for the next. The
 * milk tea frees the plain pen, a paint turns that pen into a coloured one through a story page,
 * and the coloured pen on the mended easel picks the ending. Beside the chain, isHoldHuabi starts
 * true and is tested on the way back from the left, until the milk tea clears it.
 */
#include "level/levels/level_zihuaxiang.h"

#include "UIQuillor/UI_ContentZiHuaXiang.h"
#include "UIQuillor/UI_huajiabroken.h"
#include "UIQuillor/UI_huajiafixed.h"
#include "UIQuillor/UI_yanliaoFense.h"
#include "UIQuillor/UI_yanliaoHeise.h"
#include "UIQuillor/UI_yanliaoLanse.h"
#include "level/props/doors.h"
#include "level/props/state_props.h"

void LevelZiHuaXiang::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_jiaodai->setVisible(false);
    c.m_colorpen->setVisible(false);
    // Cleared ahead of stateBangding, so that the cupboard is already set to refuse drops when it
    // is bound.
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelZiHuaXiang::onOpenguizi);
    c.m_jiejie->stateBangding();
    c.m_jiejie->onDropOn = bind(&LevelZiHuaXiang::onDropOnJieJie);
    c.m_yanliaofense->stateBangding();
    c.m_yanliaofense->onDropOn = bind(&LevelZiHuaXiang::onDropOnFenSe);
    c.m_yanliaoheise->stateBangding();
    c.m_yanliaoheise->onDropOn = bind(&LevelZiHuaXiang::onDropOnHeiSe);
    c.m_yanliaolanse->stateBangding();
    c.m_yanliaolanse->onDropOn = bind(&LevelZiHuaXiang::onDropOnLanSe);
    c.m_huajiabroken->stateBangding();
    c.m_huajiabroken->onDropOn = bind(&LevelZiHuaXiang::onDropOnHuaJiaBroken);
    c.m_huajiafixed->stateBangding();
    c.m_huajiafixed->onDropOn = bind(&LevelZiHuaXiang::onDropOnHuaJiaFixed);
    // The tape is marked while hidden and shown by the cupboard, and the three coloured pens are
    // marked in advance too. The plain pen is missing here because it becomes pickable only when
    // the sister lets go of it.
    markPickable(*c.m_naicha);
    markPickable(*c.m_jiaodai);
    markPickable(*c.m_colorpenblue);
    markPickable(*c.m_colorpenfense);
    markPickable(*c.m_colorpenblack);
    hookEndings({"t3"}, {"t1", "t4", "t5"});
}

void LevelZiHuaXiang::onOpenguizi(bool open) {
    // Once picked up, the tape has left the cupboard.
    auto& tape = *m_UI_LevelCurrent->m_Content->m_jiaodai;
    if (!tape.isDisposed()) tape.setVisible(open);
}

void LevelZiHuaXiang::onDropOnHuaJiaBroken(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnHuaJiaBroken: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_jiaodai)) return;
    mStoryState = StoryState::jiaodaiAdd;
    storyPage(5, false);
}

// Three things must change together: the sister's state with her animation, the pen that becomes
// visible and pickable, and the flag. If the flag stayed true, the next return from the left would
// still lose.
void LevelZiHuaXiang::onDropOnJieJie(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_jiejie: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_naicha)) return;
    c.m_jiejie->mJieJieState = UIQuillor::UI_jiejie::JieJieState::naicha;
    m_LevelController->playStoryIndex(1, c.m_jiejie->m_c1, false);
    c.m_colorpen->setVisible(true);
    markPickable(*c.m_colorpen);
    isHoldHuabi = false;
}

// Only the plain pen reacts, so dipping a pen that is already coloured changes nothing. The
// callers pass the page for their paint: 6 for blue, 7 for black and 8 for pink.
void LevelZiHuaXiang::onPenIntoPaint(const std::string& dropped, int page) {
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_colorpen)) storyPage(page, false);
}

void LevelZiHuaXiang::onDropOnLanSe(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnLanSe: " + dropped + " Droped On : " + target);
    onPenIntoPaint(dropped, 6);
}

void LevelZiHuaXiang::onDropOnHeiSe(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnHeiSe: " + dropped + " Droped On : " + target);
    onPenIntoPaint(dropped, 7);
}

void LevelZiHuaXiang::onDropOnFenSe(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnFenSe: " + dropped + " Droped On : " + target);
    onPenIntoPaint(dropped, 8);
}

// The losses share -1 as their first number and differ in the second: 3 for pink, 2 for black and
// 1 for the early return in onSceneChanged. Any other item leaves the easel as it is.
void LevelZiHuaXiang::onDropOnHuaJiaFixed(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnHuaJiaFixed: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_colorpenblue)) ending(1, 4);
    else if (isItem(dropped, c.m_colorpenfense)) ending(-1, 3);
    else if (isItem(dropped, c.m_colorpenblack)) ending(-1, 2);
}

void LevelZiHuaXiang::onSceneChanged() {
    if (m_LevelController->mSceneChangeType == LevelController::LeftToMiddle && isHoldHuabi) ending(-1, 1);
}
