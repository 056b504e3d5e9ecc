/*
 * Counts taps on the m_n94 clock to bring out the m_n122 item, and lets a drop of that item on
 * m_n100 turn a later tap there from a loss into a win. The state geziready links the two m_n100
 * handlers.
 */
#include "level/levels/level_bird.h"

#include "UIQuillor/UI_ContentBird.h"
#include "UIQuillor/UI_huatanItem.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelBird::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelBird::onClickedOnRoadClock);
    c.m_n100->stateBangding();
    c.m_n100->onClicked = bind(&LevelBird::onClickedOnBoyWithDog);
    c.m_n100->onDropOn = bind(&LevelBird::onDropOnBoyWithDog);
    hookEndings({"t2"}, {"t3"});
}

void LevelBird::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    auto& c = *m_UI_LevelCurrent->m_Content;
    ++clocktime;
    // Taps 1 and 2 select pages 1 and 2, and tap 3 goes back to page 0 and shows the item. From
    // the fourth tap on only the sound is left.
    if (clocktime == 1 || clocktime == 2) {
        c.m_n84->m_c1->setSelectedIndex(clocktime);
    } else if (clocktime == 3) {
        c.m_n84->m_c1->setSelectedIndex(0);
        c.m_n122->setVisible(true);
        markPickable(*c.m_n122);
    }
}

void LevelBird::onDropOnBoyWithDog(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBoyWithDog: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n122)) return;
    storyPage(3, true);
    mStoryState = StoryState::geziready;
    delay(kUnlockSeconds, [this] { m_LevelController->unlockLevel(); });
}

void LevelBird::onClickedOnBoyWithDog() {
    if (mStoryState == StoryState::geziready) {
        ending(1, 2);
    } else {
        ending(-1, 1);
    }
    // Win and loss share this pan.
    delay(kPanSeconds, [this] { panRight(); });
}
