/*
 * Moves a single state forward from init to luosiready to bashouready and lets the second clock
 * tap turn it into one of three endings. The first drop hands over m_n125 and only then binds the
 * toilet, so the second step can't come before the first. The clock handler changes no progress
 * itself.
 */
#include "level/levels/level_doginair.h"

#include "UIQuillor/UI_ContentDogInAir.h"
#include "UIQuillor/UI_WCItem.h"
#include "UIQuillor/UI_bashouitem01.h"
#include "UIQuillor/UI_bashouitem02.h"
#include "level/props/clocks.h"

void LevelDogInAir::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelDogInAir::onClickedOnRoadClock);
    markPickable(*c.m_n124);
    c.m_n125->stateBangding();
    c.m_n125->onDropOn = bind(&LevelDogInAir::onDropOnBaShou01);
    hookEndings({"t3"}, {"t1", "t2"});
}

void LevelDogInAir::onDropOnBaShou01(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n124)) return;
    storyPage(3, true);
    mStoryState = StoryState::luosiready;
    // The state changes at once, but the handle arrives 2.05 seconds later. Item, toilet binding
    // and unlock come together, so the player gets control back with the next step ready.
    delay(kUnscrewSeconds, [this] {
        auto& c = *m_UI_LevelCurrent->m_Content;
        autoPick(c.m_n125);
        // The toilet takes drops only once the handle is off.
        c.m_n128->stateBangding();
        c.m_n128->onDropOn = bind(&LevelDogInAir::onDropOnWCItem);
        m_LevelController->unlockLevel();
    });
}

void LevelDogInAir::onDropOnWCItem(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // Once the handle is fitted, a repeated drop is ignored and the story doesn't advance a second
    // time.
    if (!isItem(dropped, c.m_n125) || mStoryState == StoryState::bashouready) return;
    m_LevelController->playStoryIndex();
    c.m_n122->setVisible(true);
    mStoryState = StoryState::bashouready;
}

void LevelDogInAir::onClickedOnRoadClock(int) {
    sound("clockDi");
    if (++clocktime != 2) return;
    delay(kPanSeconds, [this] { panRight(); });
    switch (mStoryState) {
    case StoryState::bashouready:
        ending(1, 2);
        break;
    case StoryState::luosiready:
        ending(-1, 4);
        break;
    // Reached from init, when the handle was never taken off.
    default:
        ending(-2, 1);
        break;
    }
}
