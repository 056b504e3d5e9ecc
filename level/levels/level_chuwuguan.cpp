/*
 * Leads through a chain of states: three waters dropped on the dog set dogSaNiao, m_tuoba dropped
 * on m_gouniao sets clearGouNiao, and a click on m_chuwuguan turns the state reached so far into
 * an ending. Each of three doors governs the visibility of one water. The waters are
 * interchangeable and dogWaterNum counts them, so their order doesn't matter.
 */
#include "level/levels/level_chuwuguan.h"

#include "UIQuillor/UI_ContentChuWuGuan.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_gouniao.h"
#include "UIQuillor/UI_tuoba.h"
#include "UIQuillor/UI_water.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "shell/timer.h"

void LevelChuWuGuan::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_water03->setVisible(false);
    c.m_bingxiang->isOnDropOn = false;
    c.m_bingxiang->stateBangding();
    c.m_bingxiang->onOpenbingxiang = bind(&LevelChuWuGuan::onOpenbingxiang);
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelChuWuGuan::onOpenguizi);
    c.m_yigui->isOnDropOn = false;
    c.m_yigui->isNeedClose = true;
    c.m_yigui->stateBangding();
    c.m_yigui->onOpen = bind(&LevelChuWuGuan::onOpenyigui);
    c.m_gouniao->stateBangding();
    c.m_gouniao->onDropOn = bind(&LevelChuWuGuan::onDropOnGouNiao);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelChuWuGuan::onDropOnDogIdle);
    c.m_chuwuguan->isOnDropOn = false;
    c.m_chuwuguan->stateBangding();
    c.m_chuwuguan->onClicked = bind(&LevelChuWuGuan::onClickedChuWuGuan);
    for (auto* water : {c.m_water01.get(), c.m_water02.get(), c.m_water03.get()}) markPickable(*water);
    markPickable(*c.m_tuoba);
    hookEndings({"t4"}, {"t2", "t5"});
}

void LevelChuWuGuan::onOpenbingxiang(bool open) { showWhileInScene(*m_UI_LevelCurrent->m_Content->m_water01, open); }

void LevelChuWuGuan::onOpenyigui(bool open) { showWhileInScene(*m_UI_LevelCurrent->m_Content->m_water02, open); }

void LevelChuWuGuan::onOpenguizi(bool open) { showWhileInScene(*m_UI_LevelCurrent->m_Content->m_water03, open); }

bool LevelChuWuGuan::isWater(const std::string& dropped) const {
    auto& c = *m_UI_LevelCurrent->m_Content;
    return isItem(dropped, c.m_water01) || isItem(dropped, c.m_water02) || isItem(dropped, c.m_water03);
}

void LevelChuWuGuan::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDogIdle: " + dropped + " Droped On : " + target);
    if (!isWater(dropped)) return;
    const int drunk = ++dogWaterNum;
    // Drinks 1 and 2 pass their number to playStoryIndex along with the dog's own controller. The
    // third equals kWatersToPee and moves the story on.
    if (drunk < kWatersToPee) {
        m_LevelController->playStoryIndex(drunk, m_UI_LevelCurrent->m_Content->m_dogidle->m_c1, false);
    } else if (drunk == kWatersToPee) {
        // From here on a click on the jar takes the dogSaNiao branch, even while the pan and the
        // sound are still to come.
        mStoryState = StoryState::dogSaNiao;
        panLeft();
        // Only the sound waits; the puddle's page comes with the drop.
        delay(kMatSeconds, [this] { sound("mat"); });
        storyPage(1, false);
    }
}

void LevelChuWuGuan::onDropOnGouNiao(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnGouNiao: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_tuoba)) return;
    mStoryState = StoryState::clearGouNiao;
    storyPage(2, true);
    Timer::Schedule(this, kMopBlockSeconds, [this] {
        // An ending may be reached before the two seconds are over. Testing ended() keeps this
        // timer from unlocking a level that is already finished.
        if (levelAlive() && !ended()) m_LevelController->unlockLevel();
    });
}

void LevelChuWuGuan::onClickedChuWuGuan() {
    switch (mStoryState) {
    case StoryState::clearGouNiao:
        ending(1, 4);
        Timer::Schedule(this, kJarOpenSeconds, [this] {
            // Only levelAlive() is tested here, because ending() has just been called and the jar
            // has to open during the ending. A test of ended() like the one in the mop timer could
            // keep it shut.
            if (levelAlive()) m_UI_LevelCurrent->m_Content->m_chuwuguan->m_c1->setSelectedIndex(1);
        });
        break;
    case StoryState::dogSaNiao:
        ending(-2, 5);
        break;
    // The state stays init for 0 to 2 drinks, so a jar clicked after two waters loses just as it
    // does after none.
    case StoryState::init:
        delay(kMatSeconds, [this] { sound("mat"); });
        ending(-1, 3);
        break;
    // A click in either final state is ignored, so it can't start another ending.
    case StoryState::gameover:
    case StoryState::gamewin:
        break;
    }
}
