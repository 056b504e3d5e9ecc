/*
 * Maps each kind of pan to an outcome. Dropping m_n133 on m_n118 only sets noticeready, which
 * onSceneChanged then reads, and comeTimes carries the number of earlier visits from one pan to
 * the next.
 */
#include "level/levels/level_cankuidashu.h"

#include "UIQuillor/UI_ContentCanKuiDaShu.h"
#include "UIQuillor/UI_dashueatbananer.h"
#include "UIQuillor/UI_jingzhinotice.h"

void LevelCanKuiDaShu::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n133);
    c.m_n118->stateBangding();
    c.m_n118->onDropOn = bind(&LevelCanKuiDaShu::onDropOnDashuEatBananer);
    hookEndings({"t3"}, {"t1", "t2"});
}

void LevelCanKuiDaShu::onDropOnDashuEatBananer(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDashuEatBananer: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n133)) return;
    storyPage(3, false);
    mStoryState = StoryState::noticeready;
}

void LevelCanKuiDaShu::onSceneChanged() {
    switch (m_LevelController->mSceneChangeType) {
    case LevelController::MiddleToRight:
        if (mStoryState == StoryState::noticeready) {
            delay(kPanBackSeconds, [this] { panLeft(); });
            ending(1, 2);
        } else if (++comeTimes >= 2) {
            delay(kPanBackSeconds, [this] { panLeft(); });
            ending(-2, 1);
        }
        break;
    case LevelController::LeftToMiddle:
        // A trip to the left is judged on the way back, and with the notice given it has no
        // effect.
        if (mStoryState != StoryState::noticeready) {
            delay(kWhistleSeconds, [this] { sound("shaozi"); });
            ending(-1, 4);
        }
        break;
    case LevelController::MiddleToLeft:
    case LevelController::RightToMiddle:
        break;
    }
}
