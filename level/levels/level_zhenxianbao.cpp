/*
 * Weighs two warning flags, one for mum and one for the sister, each time the player changes
 * parts. Leaving the middle raises the flag of the side entered, a suitable drop lowers it, and
 * coming back with it still raised loses. Apart from that, the plug and the television control
 * whether the sewing kit can be seen and picked up, and the kit dropped on the hole wins.
 */
#include "level/levels/level_zhenxianbao.h"

#include "UIQuillor/UI_ContentZhenXianBao.h"
#include "UIQuillor/UI_brokenhole.h"
#include "UIQuillor/UI_mama_saodi_comp.h"
#include "UIQuillor/UI_yaokongqi.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/state_props.h"
#include "level/props/ui_dianshiji.h"

namespace {
void logDrop(const char* prefix, const std::string& dropped, const std::string& target) {
    engine::Log::info(prefix + dropped + " Droped On : " + target);
}
}  // namespace

void LevelZhenXianBao::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The kit is hidden and not yet pickable; the television's handler grants both together. The
    // hole is bound while still hidden, so showing it later needs no further set-up.
    c.m_zhenxianbao->setVisible(false);
    c.m_brokenhole->setVisible(false);
    c.m_brokenhole->stateBangding();
    c.m_brokenhole->onDropOn = bind(&LevelZhenXianBao::onDropOnBrokenHole);
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelZhenXianBao::onOpenguizi);
    c.m_guizi->onDropOn = bind(&LevelZhenXianBao::onDropOnguizi);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelZhenXianBao::isTrunOnChatou);
    c.m_dianshiji->stateBangding();
    c.m_dianshiji->onDropOn = bind(&LevelZhenXianBao::onDropOnDianShiJi);
    c.m_mom->stateBangding();
    c.m_mom->onDropOn = bind(&LevelZhenXianBao::onDropOnMom);
    c.m_jiejie->stateBangding();
    c.m_jiejie->onDropOn = bind(&LevelZhenXianBao::onDropOnJieJie);
    c.m_yaokongqi->stateBangding();
    c.m_yaokongqi->onDropOn = bind(&LevelZhenXianBao::onDropOnYaoKongQi);
    markPickable(*c.m_chabei);
    markPickable(*c.m_naicha);
    markPickable(*c.m_saoba);
    hookEndings({"t5"}, {"t3", "t4"});
}

void LevelZhenXianBao::onOpenguizi(bool) {}

void LevelZhenXianBao::onDropOnguizi(const std::string& dropped, const std::string& target) {
    engine::Log::info(dropped + " " + target);
}

void LevelZhenXianBao::onDropOnMom(const std::string& dropped, const std::string& target) {
    logDrop("m_mom: ", dropped, target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_chabei)) return;
    storyPage(1, false);
    mamaWillFoundDerty = false;
}

// The broom does two jobs: it lowers mum's flag for this visit, and it makes the remote pickable.
// The remote is not marked in onStart, so the television depends on this drop coming first.
void LevelZhenXianBao::onDropOnYaoKongQi(const std::string& dropped, const std::string& target) {
    logDrop("m_yaokongqi: ", dropped, target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_saoba)) return;
    storyPage(2, false);
    mamaWillFoundDerty = false;
    markPickable(*c.m_yaokongqi);
}

void LevelZhenXianBao::onDropOnJieJie(const std::string& dropped, const std::string& target) {
    logDrop("m_jiejie: ", dropped, target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_naicha)) return;
    jiejieWillFoundDerty = false;
    // This state is what makes the milk tea last: onSceneChanged reads it and no longer raises the
    // sister's flag. Lowering the flag alone would hold only until the next trip to the right.
    c.m_jiejie->mJieJieState = UIQuillor::UI_jiejie::JieJieState::naicha;
    m_LevelController->playStoryIndex(1, c.m_jiejie->m_c1, false);
}

void LevelZhenXianBao::onDropOnDianShiJi(const std::string& dropped, const std::string& target) {
    logDrop("m_dianshiji: ", dropped, target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_yaokongqi) || c.m_chatou->mChaTouState == UIQuillor::UI_chatou::Off) return;
    // No story event: the remote comes back. The kit is made pickable once
    // per showing, and never again once it is in the backpack.
    c.m_dianshiji->trunOn();
    if (c.m_zhenxianbao->isDisposed()) return;
    c.m_zhenxianbao->setVisible(true);
    markPickable(*c.m_zhenxianbao);
}

// Undoes what the remote did, and only if the television was on. A kit that is already disposed of
// is left untouched, so pulling the plug does not take it back from the player.
void LevelZhenXianBao::isTrunOnChatou(bool on) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (on || !c.m_dianshiji->isTrunOnState) return;
    c.m_dianshiji->trunOff();
    if (c.m_zhenxianbao->isDisposed()) return;
    unmarkPickable(*c.m_zhenxianbao);
    c.m_zhenxianbao->setVisible(false);
}

void LevelZhenXianBao::onSceneChanged() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    switch (m_LevelController->mSceneChangeType) {
    case LevelController::MiddleToLeft:
        // Raised on every trip to the left, whatever was done before. For example, tea given on
        // the first visit lets the player return, but a second visit without tea or broom ends in
        // the loss.
        mamaWillFoundDerty = true;
        break;
    case LevelController::MiddleToRight:
        if (c.m_jiejie->mJieJieState != UIQuillor::UI_jiejie::JieJieState::naicha) jiejieWillFoundDerty = true;
        break;
    case LevelController::LeftToMiddle:
        // The hole is shown before the flag is tested, so it appears on a losing return as well as
        // on a harmless one.
        c.m_brokenhole->setVisible(true);
        if (!mamaWillFoundDerty) break;
        mStoryState = StoryState::gameover;
        ending(-1, 3);
        break;
    case LevelController::RightToMiddle:
        c.m_brokenhole->setVisible(true);
        if (!jiejieWillFoundDerty) break;
        mStoryState = StoryState::gameover2;
        ending(-2, 4);
        break;
    }
}

void LevelZhenXianBao::onDropOnBrokenHole(const std::string& dropped, const std::string& target) {
    logDrop("onDropOnBrokenHole: ", dropped, target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_zhenxianbao)) return;
    mStoryState = StoryState::gamewin;
    ending(1, 5);
}
