/*
 * Wires the props of the apple tree level and turns taps and drops into story pages or an ending.
 * The road clock moves the apple through its stages by this level's own counter, while mStoryState
 * carries one fact between handlers: whether the apple was picked early. In ending(), a positive
 * first number is the win and a negative one a loss.
 */
#include "level/levels/level_havearest.h"

#include "UIQuillor/UI_ContentHaveARest.h"
#include "UIQuillor/UI_dashusitdownState.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelHaveARest::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelHaveARest::onClickedOnRoadClock);
    markPickable(*c.m_n134);
    markPickable(*c.m_n135);
    c.m_n128->stateBangding();
    c.m_n128->onClicked = bind(&LevelHaveARest::onClickedOnRedApple);
    markPickable(*c.m_n145);
    c.m_n125->stateBangding();
    c.m_n125->onDropOn = bind(&LevelHaveARest::onDropOnDashuSitDown);
    hookEndings({"t3"}, {"t1", "t2"});
}

void LevelHaveARest::onClickedOnRedApple() {
    // Nothing here resets this state, so after an early pick the eighth clock tap no longer plays
    // m_t5.
    mStoryState = StoryState::clickedapple;
    autoPick(m_UI_LevelCurrent->m_Content->m_n128);
}

void LevelHaveARest::onDropOnDashuSitDown(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_n134)) {
        ending(-2, 1);
    } else if (isItem(dropped, c.m_n128)) {
        sound("eatapple");
        storyPage(3, false);
    } else if (isItem(dropped, c.m_n145)) {
        sound("eatapple");
        ending(1, 2);
    } else if (isItem(dropped, c.m_n135)) {
        ending(-1, 4);
    }
}

void LevelHaveARest::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    ++clocktime;
    auto& c = *m_UI_LevelCurrent->m_Content;
    // Odd taps just sound and count. Taps 2, 4 and 6 select index 0, 1 and 2 (6 / 2 - 1 = 2); past
    // 8 no branch matches.
    if (clocktime == 2 || clocktime == 4 || clocktime == 6) {
        // A picked apple has left the scene: its stages are over.
        if (!c.m_n128->isDisposed()) c.m_n128->m_c1->setSelectedIndex(clocktime / 2 - 1);
    } else if (clocktime == 8 && mStoryState != StoryState::clickedapple) {
        c.m_t5->play();
    }
}
