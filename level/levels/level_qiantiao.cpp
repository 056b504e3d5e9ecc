/*
 * Decides the level by what is dropped on the boy, with the mask on the sister as the one
 * condition remembered in mStoryState. Opening the cupboard shows the mask, and giving it to the
 * sister sets kouzhao, which turns the shoe from a loss into a win. The IOU starts a timed step
 * that brings out the printed money, itself a losing item. The endings on the boy go through
 * endAndPanLeft, so they share the same camera moves.
 */
#include "level/levels/level_qiantiao.h"

#include "UIQuillor/UI_ContentQianTiao.h"
#include "UIQuillor/UI_boystand.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_jiejiesitidle.h"
#include "level/props/doors.h"

void LevelQianTiao::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_moneyfake->setVisible(false);
    c.m_kouzhao->setVisible(false);
    // The flag is cleared before stateBangding, and this cupboard gets no onDropOn handler.
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelQianTiao::onOpenguizi);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelQianTiao::onDropOnIdleDog);
    c.m_boystand->stateBangding();
    c.m_boystand->onDropOn = bind(&LevelQianTiao::onDropOnBoyStand);
    c.m_jiejiesitidle->stateBangding();
    c.m_jiejiesitidle->onDropOn = bind(&LevelQianTiao::onDropOnJieJieSitIdle);
    for (ui::Object* item : std::initializer_list<ui::Object*>{c.m_chabeijiejie.get(), c.m_kouzhao.get(),
                                                            c.m_qiantiao.get(), c.m_jiaoying.get(), c.m_kouhong.get(),
                                                            c.m_xieziWithMoney.get()})
        markPickable(*item);
    hookEndings({"t7"}, {"t2", "t6", "t8"});
}

void LevelQianTiao::onOpenguizi(bool open) {
    auto& mask = *m_UI_LevelCurrent->m_Content->m_kouzhao;
    // The mask follows the cupboard door until it is disposed; after that the door must not touch
    // it.
    if (!mask.isDisposed()) mask.setVisible(open);
}

void LevelQianTiao::onDropOnJieJieSitIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnJieJieSitIdle: " + dropped + "droped on " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_kouzhao)) return;
    // onDropOnBoyStand looks for this state when the shoe arrives, so the mask has to come first.
    mStoryState = StoryState::kouzhao;
    storyPage(4, false);
}

void LevelQianTiao::onDropOnIdleDog(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnIdleDog: " + dropped + "droped on " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_chabeijiejie))
        storyPage(2, false);
    else if (isItem(dropped, c.m_jiaoying))
        storyPage(3, false);
}

void LevelQianTiao::onDropOnBoyStand(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBoyStand: " + dropped + "droped on " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_qiantiao)) {
        // The visible printed money doubles as the record that the IOU was used: a second IOU drop
        // returns before it can replay the page or lock the level again.
        if (c.m_moneyfake->visible()) return;
        c.m_moneyfake->setVisible(true);
        storyPage(1, false);
        m_LevelController->lockLevel();
        // The money shows at once but becomes pickable only after 1.25 seconds, in the same step
        // that lifts the block.
        delay(kMoneySeconds, [this] {
            // An ending meanwhile keeps its block.
            if (!ended()) m_LevelController->unlockLevel();
            markPickable(*m_UI_LevelCurrent->m_Content->m_moneyfake);
        });
    } else if (isItem(dropped, c.m_kouhong)) {
        endAndPanLeft(-1, 5);
    } else if (isItem(dropped, c.m_xieziWithMoney)) {
        if (mStoryState == StoryState::kouzhao)
            endAndPanLeft(1, 8);
        else
            endAndPanLeft(-2, 6);
    } else if (isItem(dropped, c.m_moneyfake)) {
        endAndPanLeft(-3, 7);
    }
}

void LevelQianTiao::endAndPanLeft(int achievementIndex, int page) {
    ending(achievementIndex, page);
    // Both delays start now, so the second pan adds the first delay to its own: 0.25 + 0.75 puts
    // it 1.0 second after the ending.
    delay(kFirstPanSeconds, [this] { panLeft(); });
    delay(kFirstPanSeconds + kSecondPanSeconds, [this] { panLeft(); });
}
