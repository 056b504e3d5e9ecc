/*
 * Decides the level by the order of two drops, with the clock as a limit. The camera drop only
 * records xiangjiready; the hardhat drop reads that state and ends the level either way. A clock
 * loss doesn't look at the state, so a camera already given doesn't prevent it.
 */
#include "level/levels/level_dropfromhigh.h"

#include "UIQuillor/UI_ContentDropFromHigh.h"
#include "UIQuillor/UI_boySitOnShaFa.h"
#include "UIQuillor/UI_jiejiestand.h"
#include "level/props/clocks.h"

void LevelDropFromHigh::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_xiangjiItem);
    markPickable(*c.m_hardhat);
    c.m_n103->stateBangding();
    c.m_n103->onDropOn = bind(&LevelDropFromHigh::onDropOnJieJieStand);
    c.m_boysitonshafa->stateBangding();
    c.m_boysitonshafa->onDropOn = bind(&LevelDropFromHigh::onDropOnDiDiSit);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelDropFromHigh::onClickedOnRoadClock);
    hookEndings({"t3"}, {"t1", "t2"});
}

void LevelDropFromHigh::panLeftLater() {
    delay(kPanSeconds, [this] { panLeft(); });
}

void LevelDropFromHigh::onDropOnJieJieStand(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_xiangjiItem)) return;
    storyPage(3, false);
    mStoryState = StoryState::xiangjiready;
}

void LevelDropFromHigh::onDropOnDiDiSit(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_hardhat)) return;
    if (mStoryState == StoryState::xiangjiready) {
        delay(kPanSeconds, [this] {
            panLeft();
            // Nested so that it counts from the pan: the picture sounds 0.75 + 2.0 = 2.75 seconds
            // after the hardhat is dropped.
            delay(kPictureSeconds, [this] { sound("takepicture"); });
        });
        ending(1, 2);
    } else {
        panLeftLater();
        ending(-2, 4);
    }
}

void LevelDropFromHigh::onClickedOnRoadClock(int) {
    sound("clockDi");
    // Tap 1 leaves the counter at 1 and only sounds; tap 2 goes on to the loss.
    if (++clocktime < 2) return;
    panLeftLater();
    ending(-1, 1);
}
