/*
 * Turns a spill of dog food into a danger that waits for the next pan to the middle. Dropping the
 * food on the bowl shows the spill and sets mamaWillFoundDerty; the cup given to mom clears that
 * flag, and the broom on the spill wins. onSceneChanged reads the flag when a pan ends. The two
 * story pages in between hold the level locked until a timer lets go.
 */
#include "level/levels/level_gouliangsale.h"

#include "UIQuillor/UI_ContentGouLiangSaLe.h"
#include "UIQuillor/UI_chabei.h"
#include "UIQuillor/UI_gouliang.h"
#include "UIQuillor/UI_gouliangdishang.h"
#include "UIQuillor/UI_gouliangwan.h"
#include "UIQuillor/UI_mama_saodi_comp.h"
#include "UIQuillor/UI_saoba.h"
#include "level/props/doors.h"
#include "level/props/drop_target.h"
#include "shell/timer.h"

void LevelGouLiangSaLe::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The bowl starts on page 1 with the spill hidden; onDropOngouliangwan reverses both.
    c.m_gouliangwan->m_c1->setSelectedIndex(1);
    c.m_gouliangdishang->setVisible(false);
    c.m_bingxiang->stateBangding();
    c.m_bingxiang->onOpenbingxiang = bind(&LevelGouLiangSaLe::onOpenbingxiang);
    c.m_bingxiang->onDropOnBingXiang = bind(&LevelGouLiangSaLe::onDropOnBingXiang);
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelGouLiangSaLe::onOpenguizi);
    c.m_guizi->onDropOn = bind(&LevelGouLiangSaLe::onDropOnguizi);
    c.m_gouliangwan->stateBangding();
    c.m_gouliangwan->onDropOn = bind(&LevelGouLiangSaLe::onDropOngouliangwan);
    c.m_mom->stateBangding();
    c.m_mom->onDropOn = bind(&LevelGouLiangSaLe::onDropOnMom);
    // The spilled food is no bound prop: the level listens to its drags itself.
    level::addDropHooks(*c.m_gouliangdishang, bind(&LevelGouLiangSaLe::onDropOnGouLiangDiShang));
    markPickable(*c.m_chabei);
    markPickable(*c.m_gouliang);
    markPickable(*c.m_saoba);
    // The broom's second pick-up handler adds nothing: one tap, one broom.
    markPickable(*c.m_saoba);
    hookEndings({"t2"}, {"t1"});
}

// Shows a story page under the input block. The event flag and the lock are set before the page
// changes and undone together by one timer after kReleaseSeconds.
void LevelGouLiangSaLe::playStoryIndex(int index) {
    m_LevelController->isObj1AndObj2HaveEvent = true;
    m_LevelController->lockLevel();
    storyPages()->setSelectedIndex(index);
    Timer::Schedule(this, kReleaseSeconds, [this] {
        // The level can be left before the timer fires, so nothing of the controller is touched
        // unless the level is still alive.
        if (!levelAlive()) return;
        m_LevelController->isObj1AndObj2HaveEvent = false;
        m_LevelController->bDragEndFlag = false;
        // An ending chosen meanwhile keeps the block until the level is left.
        if (!ended()) m_LevelController->unlockLevel();
    });
}

// The food follows the fridge door: open is passed on as it is, so closing the door hides the food
// again.
void LevelGouLiangSaLe::onOpenbingxiang(bool open) {
    showWhileInScene(*m_UI_LevelCurrent->m_Content->m_gouliang, open);
}

void LevelGouLiangSaLe::onDropOnBingXiang(const std::string& dropped, const std::string& target) {
    engine::Log::info(dropped + " " + target);
}

void LevelGouLiangSaLe::onOpenguizi(bool) {}

void LevelGouLiangSaLe::onDropOnguizi(const std::string& dropped, const std::string& target) {
    engine::Log::info(dropped + " " + target);
}

void LevelGouLiangSaLe::onDropOngouliangwan(const std::string& dropped, const std::string& target) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_gouliang)) return;
    engine::Log::info("gouliangwan: " + dropped + " Droped On : " + target);
    playStoryIndex(1);
    c.m_gouliangwan->m_c1->setSelectedIndex(0);
    c.m_gouliangdishang->setVisible(true);
    // From here on, coming back to the middle loses unless mom gets the cup first.
    mamaWillFoundDerty = true;
}

// Clears only a danger that already exists. With the cup given before the spill, the later spill
// sets the flag again and the next return to the middle loses.
void LevelGouLiangSaLe::onDropOnMom(const std::string& dropped, const std::string& target) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_chabei)) return;
    engine::Log::info("m_mom: " + dropped + " Droped On : " + target);
    playStoryIndex(2);
    mamaWillFoundDerty = false;
}

void LevelGouLiangSaLe::onDropOnGouLiangDiShang(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_gouliangdishang: " + dropped + " Droped On : " + target);
    // The broom is the only condition. Whether mom has had the cup makes no difference to the win.
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_saoba)) return;
    // The winning page keeps the block: nothing may follow it.
    ending(1, 4);
}

void LevelGouLiangSaLe::onSceneChanged() {
    const auto pan = m_LevelController->mSceneChangeType;
    // Only pans that arrive in the middle count. Going from the middle to either side with the
    // spill on the floor is harmless, and so is coming back while the flag is clear.
    if ((pan != LevelController::LeftToMiddle && pan != LevelController::RightToMiddle) || !mamaWillFoundDerty) return;
    m_LevelController->lockLevel();
    mStoryState = StoryState::gameover;
    ending(-1, 3);
}
