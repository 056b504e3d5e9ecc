/*
 * Lets two drops write mStoryState and has the clock read it once, on the third tap. Both drop
 * handlers overwrite the state without looking at its old value, so the order of the drops
 * matters. The sister's scene is a chain of timers that finishes by unlocking the level.
 */
#include "level/levels/level_daodian.h"

#include "UIQuillor/UI_ContentDaoDian.h"
#include "UIQuillor/UI_JingGai.h"
#include "UIQuillor/UI_sisiterwaitforgold.h"
#include "level/props/clocks.h"

void LevelDaoDian::onStart() {
    delay(kHumSeconds, [this] { sound("dianliu"); });
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n121);
    markPickable(*c.m_n99);
    c.m_n103->stateBangding();
    c.m_n103->onDropOn = bind(&LevelDaoDian::onDropOnSisiter);
    c.m_n92->stateBangding();
    c.m_n92->onDropOn = bind(&LevelDaoDian::onDropOnHuaWuLiXueJianSheng);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelDaoDian::onClickedOnRoadClock);
    hookEndings({"gamewin"}, {"gameover"});
}

void LevelDaoDian::onDropOnSisiter(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n121)) return;
    storyPage(3, true);
    mStoryState = StoryState::liugouready;
    // These delays all count from the drop: door at 0.75 seconds, pan at 2.5, last sound and
    // unlock at 5.0. The unlock has to stay with the last one, or play resumes in mid-scene.
    delay(kDoorSeconds, [this] { sound("door1"); });
    delay(kSisterPanSeconds, [this] { panLeft(); });
    delay(kSisterDoneSeconds, [this] {
        sound("luan");
        m_LevelController->unlockLevel();
    });
}

void LevelDaoDian::onDropOnHuaWuLiXueJianSheng(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n99)) return;
    storyPage(4, false);
    mStoryState = StoryState::fangshuiready;
}

void LevelDaoDian::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    if (++clocktime != 3) return;
    delay(kEndPanSeconds, [this] { panRight(); });
    // Dropping m_n121 and then m_n99 leaves fangshuiready and wins; the reverse order leaves
    // liugouready and loses.
    if (mStoryState == StoryState::fangshuiready) {
        ending(1, 2);
    } else {
        delay(kZapSeconds, [this] { sound("dianliu"); });
        ending(-1, 1);
    }
}
