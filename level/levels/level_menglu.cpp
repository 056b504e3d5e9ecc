/*
 * Runs a chain of conditions held in mStoryState: nightfall leads to shopready, the jeans given to
 * the sister lead to sisiterready, and the road light reads that state to choose the ending. The
 * third clock tap turns the story page, and the startnight hook on transition t5 calls
 * startnightCallback, which changes the background at once and opens the shop 1.5 seconds later.
 */
#include "level/levels/level_menglu.h"

#include "UIQuillor/UI_BackGround3.h"
#include "UIQuillor/UI_ContentMengLu.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"
#include "level/props/state_props.h"

void LevelMengLu::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n117->m_c1->setSelectedIndex(2);
    markPickable(*c.m_n118);
    c.m_n118->setVisible(true);
    c.m_n120->stateBangding();
    c.m_n120->onClicked = bind(&LevelMengLu::onClickedOnRoadLight);
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelMengLu::onClickedOnRoadClock);
    c.m_n117->stateBangding();
    c.m_n117->onDropOn = bind(&LevelMengLu::onDropOnShop);
    // The sister takes the jeans; a tap on her does nothing.
    c.m_n114->stateBangding();
    c.m_n114->onDropOn = bind(&LevelMengLu::onDropOnSisiter);
    markPickable(*c.m_niuzaiku);
    hookEndings({"t7"}, {"t1"});
    if (auto t = c.getTransition("t5")) t->setHook("startnight", bind(&LevelMengLu::startnightCallback));
}

// The count passed in is ignored. clocktime is compared with exactly 3, so a fourth tap makes the
// sound and nothing more.
void LevelMengLu::onClickedOnRoadClock(int) {
    sound("clockDi");
    // Nightfall is no story event: no block, nothing consumed.
    if (++clocktime == 3) storyPages()->setSelectedIndex(3);
}

void LevelMengLu::startnightCallback() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_bg->m_c1->setSelectedIndex(1);
    delay(kShopOpensSeconds, [this] {
        auto& c = *m_UI_LevelCurrent->m_Content;
        c.m_n120->m_c1->setSelectedIndex(1);
        c.m_n117->m_c1->setSelectedIndex(1);
        // Set together with the new looks, so a coin dropped in the first 1.5 seconds of night
        // still gets the notice.
        mStoryState = StoryState::shopready;
    });
}

void LevelMengLu::onDropOnShop(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnShop: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_n118) && mStoryState == StoryState::shopready) {
        autoPick(c.m_niuzaiku);
        m_LevelController->playStoryIndex();
    } else if (GameController::inst) {
        GameController::inst->showMessage("notice", "notenoughmoney");
    }
}

void LevelMengLu::onDropOnSisiter(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_niuzaiku)) return;
    storyPage(4, false);
    // This replaces shopready, so a later drop on the shop gets the notice even if it is the coin.
    mStoryState = StoryState::sisiterready;
}

void LevelMengLu::onClickedOnRoadLight() {
    sound("x");
    delay(kPanSeconds, [this] { panRight(); });
    // The state is read at the tap itself, not when the view pans 0.75 seconds later.
    if (mStoryState == StoryState::sisiterready)
        ending(1, 2);
    else
        ending(-1, 1);
}
