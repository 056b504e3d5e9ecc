/*
 * Lets the third clock tap settle the level, with mStoryState telling whether m_n99 was dropped on
 * its target before then. The drop only plays a page and records jinggaiready; the clock handler
 * reads that and picks the ending.
 */
#include "level/levels/level_waitsisiter.h"

#include "UIQuillor/UI_ContentWaitSisiter.h"
#include "UIQuillor/UI_JingGai.h"
#include "level/props/clocks.h"

void LevelWaitSisiter::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n99);
    c.m_n92->stateBangding();
    c.m_n92->onDropOn = bind(&LevelWaitSisiter::onDropOnHuaWuLiXueJianSheng);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelWaitSisiter::onClickedOnRoadClock);
    hookEndings({"t3"}, {"t1"});
}

void LevelWaitSisiter::onDropOnHuaWuLiXueJianSheng(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n99)) return;
    storyPage(3, false);
    mStoryState = StoryState::jinggaiready;
}

void LevelWaitSisiter::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    // The script's own counter must be exactly 3, so the first two taps and any after the third
    // stop here.
    if (++clocktime != 3) return;
    if (mStoryState == StoryState::jinggaiready)
        ending(1, 2);
    else
        ending(-1, 1);
}
