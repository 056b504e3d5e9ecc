/*
 * Counts taps on the m_n94 clock and settles the level on the second one, by whether the m_n123
 * item has been dropped on m_n133 by then. The drop handler only records cloudyready in
 * mStoryState, and the tap handler reads it.
 */
#include "level/levels/level_beautifulgirl.h"

#include "UIQuillor/UI_ContentBeautifulGirl.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelBeautifulGirl::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n123);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelBeautifulGirl::onClickedOnRoadClock);
    c.m_n133->stateBangding();
    c.m_n133->onDropOn = bind(&LevelBeautifulGirl::onDropOnSunSet);
    hookEndings({"t2"}, {"t1"});
}

void LevelBeautifulGirl::onDropOnSunSet(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnSunSet: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n123)) return;
    storyPage(3, false);
    mStoryState = StoryState::cloudyready;
}

void LevelBeautifulGirl::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    // The count only goes up, so the first tap just makes the sound and a third or later one can't
    // decide again.
    if (++clocktime != 2) return;
    if (mStoryState == StoryState::cloudyready) {
        delay(kWinPanSeconds, [this] { panRight(); });
        ending(1, 2);
    } else {
        delay(kLosePanSeconds, [this] { panRight(); });
        ending(-1, 1);
    }
}
