/*
 * Keeps a pending verdict in mStoryState and carries it out when the player leaves to the left.
 * The husky's mushroom makes the remote pickable, and each accepted remote drop on the television
 * steps the channel and replaces the verdict. onSceneChanged then turns that verdict into an
 * ending. The poison mushroom skips all this and ends the level directly.
 */
#include "level/levels/level_tianqiyugao.h"

#include "UIQuillor/UI_ContentTianQiYuGao.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/ui_dianshiji.h"

void LevelTianQiYuGao::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_dumogu->setVisible(false);
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelTianQiYuGao::onOpenguizi);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelTianQiYuGao::onDropOnDogIdle);
    c.m_dogzhongdu->isOnDropOn = false;
    c.m_dogzhongdu->stateBangding();
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelTianQiYuGao::isTrunOnChatou);
    c.m_dianshiji->stateBangding();
    c.m_dianshiji->onDropOn = bind(&LevelTianQiYuGao::onDropOnDianShiJi);
    markPickable(*c.m_dumogu);
    markPickable(*c.m_suoxiaogu);
    hookEndings({"t4"}, {"t2", "t3", "t5"});
}

void LevelTianQiYuGao::onOpenguizi(bool open) {
    auto& mushroom = m_UI_LevelCurrent->m_Content->m_dumogu;
    // The mushroom appears and disappears with the cupboard door until it is disposed.
    if (!mushroom->isDisposed()) mushroom->setVisible(open);
}

void LevelTianQiYuGao::onDropOnDogIdle(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_suoxiaogu)) {
        sound("dog2");
        // The remote is left out of the pickable items in onStart, so the shrinking mushroom has
        // to be given before it can be used.
        markPickable(*c.m_yaokongqi);
        storyPage(1, false);
    } else if (isItem(dropped, c.m_dumogu)) {
        sound("dogzhongdu");
        c.m_dogzhongdu->play_dogzhongdu();
        ending(-3, 5);
    }
}

void LevelTianQiYuGao::onDropOnDianShiJi(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // With the plug off the drop is refused before times is raised, so the channel order does not
    // move on unseen.
    if (!isItem(dropped, c.m_yaokongqi) || c.m_chatou->mChaTouState == UIQuillor::UI_chatou::Off) return;
    // The channel steps on, but no story event is reported: the remote comes back.
    switch (++times % 3) {
    // The first drop leaves remainder 1, the second 2 and the third 0, which is the winning
    // channel. A fourth leaves 1 again and puts the first losing verdict back.
    case 1:
        c.m_dianshiji->trunOnTV2();
        mStoryState = StoryState::gameover;
        break;
    case 2:
        c.m_dianshiji->trunOnTV1();
        mStoryState = StoryState::gameover2;
        break;
    default:
        c.m_dianshiji->trunOnTV3();
        mStoryState = StoryState::gamewin;
        break;
    }
}

void LevelTianQiYuGao::isTrunOnChatou(bool on) {
    auto& tv = *m_UI_LevelCurrent->m_Content->m_dianshiji;
    // Pulling the plug turns the set off but leaves mStoryState alone, so the last channel still
    // decides the ending.
    if (!on && tv.isTrunOnState) tv.trunOff();
}

void LevelTianQiYuGao::onSceneChanged() {
    // Other scene changes leave the verdict pending, and it can still be changed with the remote.
    if (m_LevelController->mSceneChangeType != LevelController::MiddleToLeft) return;
    switch (mStoryState) {
    case StoryState::gameover:
        ending(-1, 2);
        break;
    case StoryState::gameover2:
        ending(-2, 3);
        break;
    case StoryState::gamewin:
        ending(1, 4);
        break;
    // No channel was chosen yet, so going left ends nothing.
    case StoryState::init:
        break;
    }
}
