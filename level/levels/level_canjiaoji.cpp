/*
 * Turns drops on the sister and the dog into endings, with the earphones as the one step that
 * changes the dog's outcome. Tapping the bear offers m_erji for picking, dropping it on
 * m_jiejie_xuexi sets jiejiewitherji, and the drop of m_canjiaoji on the dog reads that state. The
 * camera dropped on the sister loses without a look at the state.
 */
#include "level/levels/level_canjiaoji.h"

#include "UIQuillor/UI_ContentCanJiaoJi.h"
#include "UIQuillor/UI_canjiaoji.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_erji.h"
#include "UIQuillor/UI_xiangji.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/state_props.h"
#include "level/props/ui_dianshiji.h"

void LevelCanJiaoJi::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // Both items start hidden. The cupboard door controls the camera in onOpenguizi, and the
    // earphones are handed over by autoPick in onClickedBear.
    c.m_xiangji->setVisible(false);
    c.m_erji->setVisible(false);
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelCanJiaoJi::onOpenguizi);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelCanJiaoJi::isTrunOnChatou);
    c.m_bear->stateBangding();
    c.m_bear->onClicked = bind(&LevelCanJiaoJi::onClickedBear);
    c.m_bear->onDropOn = bind(&LevelCanJiaoJi::onDropOnBear);
    c.m_jiejie_xuexi->stateBangding();
    c.m_jiejie_xuexi->onDropOn = bind(&LevelCanJiaoJi::onDropOnJieJieXueXi);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelCanJiaoJi::onDropOnDogIdle);
    markPickable(*c.m_xiangji);
    markPickable(*c.m_canjiaoji);
    markPickable(*c.m_erji);
    hookEndings({"t4"}, {"t1", "t2"});
}

void LevelCanJiaoJi::onOpenguizi(bool open) {
    showWhileInScene(*m_UI_LevelCurrent->m_Content->m_xiangji, open);
}

void LevelCanJiaoJi::onClickedBear() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (c.m_bear->mBearState != UIQuillor::UI_bear::NoErJi) return;
    // Every tap leaves the bear without earphones; only the ones still in the
    // scene can be handed over (autoPick skips them once picked up).
    autoPick(c.m_erji);
}

void LevelCanJiaoJi::isTrunOnChatou(bool on) {
    auto& tv = *m_UI_LevelCurrent->m_Content->m_dianshiji;
    // Pulling the plug turns a running TV off. Plugging it in again doesn't turn the TV back on,
    // because only the off case is handled.
    if (!on && tv.isTrunOnState) tv.trunOff();
}

void LevelCanJiaoJi::onDropOnBear(const std::string&, const std::string&) {}

void LevelCanJiaoJi::onDropOnJieJieXueXi(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_xiangji)) {
        // Only the shutter waits; the loss itself is decided by this drop.
        delay(kShutterSeconds, [this] { sound("takepicture"); });
        ending(-1, 1);
    } else if (isItem(dropped, c.m_erji)) {
        mStoryState = StoryState::jiejiewitherji;
        storyPage(4, false);
    }
}

void LevelCanJiaoJi::onDropOnDogIdle(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_canjiaoji)) return;
    sound("gua");
    // The squeaky toy ends the level either way; the state only selects which ending. Any other
    // item returned above and leaves the dog's outcome open.
    if (mStoryState == StoryState::jiejiewitherji)
        ending(1, 3);
    else
        ending(-2, 2);
}
