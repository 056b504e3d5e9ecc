/*
 * Settles the hot-day level at the second tap on the road clock, by whatever mStoryState holds at
 * that moment. The ham drop and the wrench drop both write that one field, so each replaces the
 * other's mark. Tapping the dog is a separate way to lose, open until the ham drop removes its
 * listener.
 */
#include "level/levels/level_hot.h"

#include "UIQuillor/UI_ContentHot.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_pengquanItem.h"
#include "level/props/clocks.h"

void LevelHot::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n139);
    markPickable(*c.m_n122);
    c.m_n140->stateBangding();
    c.m_n140->onClicked = bind(&LevelHot::onClickedOnRoadClock);
    c.m_n133->stateBangding();
    // The token is kept so that onDropOnDog can detach just this listener.
    m_clickedDog = c.m_n133->onClick().add(bind(&LevelHot::clickedDog));
    c.m_n133->onDropOn = bind(&LevelHot::onDropOnDog);
    c.m_n120->stateBangding();
    c.m_n120->onDropOn = bind(&LevelHot::onDropOnPengQuan);
    hookEndings({"t3"}, {"t4", "t2"});
}

void LevelHot::clickedDog() { ending(-2, 4); }

void LevelHot::onDropOnDog(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_n139)) return;
    c.m_n133->onClick().remove(m_clickedDog);
    storyPage(3, true);
    mStoryState = StoryState::banshouready;
    // The page above is opened with true, which leaves lifting the input block to this call.
    delay(kHamSeconds, [this] { m_LevelController->unlockLevel(); });
}

void LevelHot::onDropOnPengQuan(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n122)) return;
    storyPage(5, false);
    mStoryState = StoryState::fixpengquan;
}

void LevelHot::onClickedOnRoadClock(int) {
    sound("clockDi");
    // The first tap only counts, and a third or later one returns here too, so the clock starts an
    // ending just once.
    if (++clocktime != 2) return;
    delay(kPanSeconds, [this] { panRight(); });
    if (mStoryState == StoryState::fixpengquan) {
        // Both delays run from the tap: index 1 comes at 0.75 s, together with the pan, and index
        // 2 at 1.5 s.
        delay(kFountainStepSeconds, [this] { m_UI_LevelCurrent->m_Content->m_n120->m_c1->setSelectedIndex(1); });
        delay(2 * kFountainStepSeconds, [this] { m_UI_LevelCurrent->m_Content->m_n120->m_c1->setSelectedIndex(2); });
        ending(1, 2);
    } else {
        ending(-1, 1);
    }
}
