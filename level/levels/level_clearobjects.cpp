/*
 * Runs two independent chains that share only the level's content and the ending call. In the
 * first, the stick dropped on the phone yields m_n111, m_n111 dropped on the rock sets mStoryState
 * to nokiaready, and the second clock tap reads that state to choose the ending. In the second,
 * pump strokes bring out a balloon that can be taken and dropped on the dog. Each drop handler
 * checks the dropped item first, so a wrong item changes nothing.
 */
#include "level/levels/level_clearobjects.h"

#include "UIQuillor/UI_ContentClearObjects.h"
#include "UIQuillor/UI_bigRockItem.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_nokiaItem.h"
#include "UIQuillor/UI_qiqiubaozhaEffect.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelClearObjects::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_woodstick);
    markPickable(*c.m_nokiaItem);
    markPickable(*c.m_n114);
    c.m_n123->stateBangding();
    c.m_n123->onDropOn = bind(&LevelClearObjects::onDropOnRock);
    c.m_n105->stateBangding();
    c.m_n105->onDropOn = bind(&LevelClearObjects::onDropOnDog);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelClearObjects::onClickedOnRoadClock);
    c.m_n112->stateBangding();
    c.m_n112->onClicked = bind(&LevelClearObjects::onClickedOnDaqitong);
    c.m_qiqiuItem->stateBangding();
    c.m_qiqiuItem->onClicked = bind(&LevelClearObjects::onClickedOnQiqiuItem);
    c.m_nokiaItem->stateBangding();
    c.m_nokiaItem->onDropOn = bind(&LevelClearObjects::onDropOnNokia);
    hookEndings({"t4"}, {"t1", "t2"});
}

// The phone is hidden and m_n111 handed over in one step. That hand-over opens the rock step,
// because onDropOnRock accepts no other item.
void LevelClearObjects::onDropOnNokia(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnNokia: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_woodstick)) return;
    c.m_nokiaItem->setVisible(false);
    m_LevelController->playStoryIndex();
    autoPick(c.m_n111);
}

void LevelClearObjects::onDropOnRock(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnRock: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n111)) return;
    delay(kCrackSeconds, [this] { sound("liefengStone"); });
    storyPage(3, false);
    // Set in the drop itself, not in the delayed sound, so a clock tap during the 0.75 seconds
    // before the crack is heard already finds the rock done.
    mStoryState = StoryState::nokiaready;
}

void LevelClearObjects::onDropOnDog(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDog: " + dropped + " Droped On : " + target);
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_qiqiuItem)) ending(-2, 4);
}

// Strokes 1 to 4 only advance the pump's page, 5 and 6 also show the balloon, and 7 hides it and
// plays the burst. From stroke 8 on neither branch matches and only the counter grows.
void LevelClearObjects::onClickedOnDaqitong() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    const int stroke = ++qiqiuTime;
    if (stroke < kBurstStroke) {
        c.m_n112->m_c1->setSelectedIndex(stroke);
        if (stroke >= kFirstBalloonStroke) c.m_qiqiuItem->setVisible(true);
        sound("daqieffect");
    } else if (stroke == kBurstStroke) {
        c.m_qiqiuItem->setVisible(false);
        unmarkPickable(*c.m_qiqiuItem);
        c.m_n130->setVisible(true);
        if (auto t = c.m_n130->getTransition("t0")) t->play();
        c.m_n112->m_c1->setSelectedIndex(kBurstStroke);
        sound("qiqiu");
    }
}

void LevelClearObjects::onClickedOnQiqiuItem() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // A hidden balloon, such as one that has burst, can't be taken, and the pump stays as it is.
    if (!c.m_qiqiuItem->visible()) return;
    autoPick(c.m_qiqiuItem);
    c.m_n112->m_c1->setSelectedIndex(kBurstStroke);
    // The pump is done once the balloon is taken.
    c.m_n112->removeEventListeners();
}

void LevelClearObjects::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    // The level's own counter decides and count is only logged. Tap 1 just sounds, tap 2 picks the
    // ending, and later taps stop here so it isn't picked twice.
    if (++clocktime != 2) return;
    delay(kPanSeconds, [this] { panLeft(); });
    if (mStoryState == StoryState::nokiaready) {
        ending(1, 2);
    } else {
        ending(-1, 1);
    }
}
