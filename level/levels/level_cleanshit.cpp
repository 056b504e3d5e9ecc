/*
 * Runs a two-step clean-up against a tap counter: m_ShitPaperItem goes on m_n123, then m_n113 goes
 * into the black bin, and the other three bins lose. The first clock tap starts the scene through
 * InitStage, which sets shitready after a delay; the wrapping later replaces it with shitcleaned.
 * Between those two moments a pan back to the middle loses as well.
 */
#include "level/levels/level_cleanshit.h"

#include "UIQuillor/UI_ContentCleanShit.h"
#include "UIQuillor/UI_LJTBlackItem.h"
#include "UIQuillor/UI_LJTBlueItem.h"
#include "UIQuillor/UI_LJTGreenItem.h"
#include "UIQuillor/UI_LJTRedItem.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelCleanShit::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_ShitPaperItem);
    markPickable(*c.m_n113);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelCleanShit::onClickedOnRoadClock);
    c.m_blue->stateBangding();
    c.m_blue->onDropOn = bind(&LevelCleanShit::onDropOnBlue);
    c.m_black->stateBangding();
    c.m_black->onDropOn = bind(&LevelCleanShit::onDropOnBlack);
    c.m_red->stateBangding();
    c.m_red->onDropOn = bind(&LevelCleanShit::onDropOnRed);
    c.m_green->stateBangding();
    c.m_green->onDropOn = bind(&LevelCleanShit::onDropOnGreen);
    c.m_n123->stateBangding();
    c.m_n123->onClicked = bind(&LevelCleanShit::onClickedOnShit);
    c.m_n123->onDropOn = bind(&LevelCleanShit::onDropOnShitp);
    hookEndings({"t6"}, {"t2", "t3", "t5"});
}

void LevelCleanShit::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
    ++clocktime;
    if (clocktime == 1) {
        InitStage();
    } else if (clocktime == 3 || clocktime == 6 || clocktime == 9) {
        // Dividing by three maps taps 3, 6 and 9 to pages 1, 2 and 3.
        m_UI_LevelCurrent->m_Content->m_c2->setSelectedIndex(clocktime / 3);
    } else if (clocktime >= kLastClockTap) {
        ending(-1, 1);
    }
}

void LevelCleanShit::InitStage() {
    m_LevelController->lockLevel();
    if (auto t = m_UI_LevelCurrent->m_Content->getTransition("t1")) t->play();
    delay(kShitSeconds, [this] {
        sound("shit");
        // The state changes together with the sound and not at the clock tap, so a pan made before
        // kShitSeconds has passed has no penalty.
        mStoryState = StoryState::shitready;
    });
    // The unlock runs on its own delay, independent of the state change above.
    delay(kArrivalUnlockSeconds, [this] { m_LevelController->unlockLevel(); });
}

void LevelCleanShit::onClickedOnShit() { ending(-1, 1); }

void LevelCleanShit::onDropOnShitp(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnShitp: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_ShitPaperItem)) return;
    storyPage(3, true);
    delay(kWrapSeconds, [this] {
        m_LevelController->unlockLevel();
        // Until kWrapSeconds has passed the state is still shitready, and qingjiegongShit() would
        // still act on it.
        mStoryState = StoryState::shitcleaned;
    });
}

void LevelCleanShit::onDropOnBlack(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBlack: " + dropped + " Droped On : " + target);
    // Any other item dropped here is ignored and neither wins nor loses.
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n113)) ending(1, 2);
}

// Shared by the blue, green and red bins. Only m_n113 counts, so dropping m_ShitPaperItem on one
// of them doesn't end the level.
void LevelCleanShit::wrongBin(const std::string& dropped) {
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n113)) ending(-3, 5);
}

void LevelCleanShit::onDropOnBlue(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBlue: " + dropped + " Droped On : " + target);
    wrongBin(dropped);
}

void LevelCleanShit::onDropOnGreen(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnGreen: " + dropped + " Droped On : " + target);
    wrongBin(dropped);
}

void LevelCleanShit::onDropOnRed(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnRed: " + dropped + " Droped On : " + target);
    wrongBin(dropped);
}

void LevelCleanShit::onSceneChanged() {
    const auto change = m_LevelController->mSceneChangeType;
    // The return to the middle is what counts, from whichever side; pans that leave the middle are
    // ignored.
    if (change == LevelController::RightToMiddle || change == LevelController::LeftToMiddle) qingjiegongShit();
}

void LevelCleanShit::qingjiegongShit() {
    // Before the first clock tap has taken effect, and again after the wrapping, the state differs
    // and the pan passes without an ending.
    if (mStoryState != StoryState::shitready) return;
    delay(kSweeperSeconds, [this] { sound("shit"); });
    ending(-2, 4);
}
