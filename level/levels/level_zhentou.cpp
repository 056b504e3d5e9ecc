/*
 * Drives the level from two sides: part changes move the story state, and drops on the torn
 * cushion decide the win. The state only moves forward here, from init to bitePillow to gameOver,
 * so the bite and the loss cannot repeat.
 */
#include "level/levels/level_zhentou.h"

#include "UIQuillor/UI_ContentZhenTou.h"
#include "level/props/drop_target.h"

void LevelZhenTou::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_baozhenOnSofa01);
    markPickable(*c.m_zhenxianbao);
    markPickable(*c.m_lajitong);
    level::addDropHooks(*c.m_lajitong, bind(&LevelZhenTou::onDropOnLaJiTong));
    level::addDropHooks(*c.m_baozhenBroken, bind(&LevelZhenTou::onDropOnBaoZhenBroken));
    hookEndings({"t3"}, {"t2"});
}

void LevelZhenTou::onDropOnLaJiTong(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_baozhen02 onDrop obj1 " + dropped);
    engine::Log::info("m_baozhen02 onDrop obj2 " + target);
}

void LevelZhenTou::onDropOnBaoZhenBroken(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_baozhenBroken: " + dropped + " Droped On : " + target);
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_zhenxianbao)) ending(1, 3);
}

void LevelZhenTou::onSceneChanged() {
    switch (m_LevelController->mSceneChangeType) {
    case LevelController::MiddleToLeft:
    case LevelController::MiddleToRight:
        // Later departures leave the state alone. Going left and back, then right and back, runs
        // init, bitePillow, no change, no change, then gameOver on the last step: the trip to the
        // left only postpones the loss.
        if (mStoryState != StoryState::init) break;
        // The bite happens behind the player's back: no block, and the loss
        // id is already written for the way back from the right.
        mStoryState = StoryState::bitePillow;
        storyPages()->setSelectedIndex(1);
        if (GameController::inst) GameController::inst->currentAchievementIndex = -1;
        break;
    case LevelController::RightToMiddle:
        if (mStoryState != StoryState::bitePillow) break;
        mStoryState = StoryState::gameOver;
        ending(-1, 2);
        break;
    case LevelController::LeftToMiddle:
        break;
    }
}
