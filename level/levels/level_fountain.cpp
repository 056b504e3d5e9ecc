/*
 * Ties the level to the game's pause dialog. Pressing pause runs a hook that switches the dialog
 * to another page and binds its fountain button; that button changes the fountain's page and
 * records the pause in mStoryState. The girl's handler later reads this state to choose between
 * winning and losing.
 */
#include "level/levels/level_fountain.h"

#include "UIQuillor/UI_ContentFountain.h"
#include "UIQuillor/UI_UIPause.h"
#include "UIQuillor/UI_banshouItem.h"
#include "UIQuillor/UI_pengquanItem.h"
#include "level/props/clickable_props.h"

namespace {
const char* const kPauseDialog = "m_UI_UIPause";
}

void LevelFountain::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    m_LevelController->PauseClicked = bind(&LevelFountain::OnPauseBtnClicked);
    markPickable(*c.m_n127);
    c.m_n118->stateBangding();
    c.m_n118->onDropOn = bind(&LevelFountain::onDropOnPengQuan);
    c.m_n118->m_c1->setSelectedIndex(2);
    c.m_n129->stateBangding();
    c.m_n129->onClicked = bind(&LevelFountain::onClickedOnGirl);
    c.m_n130->stateBangding();
    c.m_n130->onClicked = bind(&LevelFountain::onClickedOnLittleBoy);
    hookEndings({"t1"}, {"t3", "t4"});
}

// Every pause dialog is a new one, and each gets the fountain button.
void LevelFountain::OnPauseBtnClicked() {
    // The lookup needs the dialog to be on the root already when PauseClicked runs. If it isn't,
    // the error is logged and the button stays unbound for that pause.
    auto dialog = ui::root().getChildAs<UIQuillor::UI_UIPause>(kPauseDialog);
    if (!dialog) {
        engine::Log::error("OnPauseBtnClicked: no pause dialog on the root");
        return;
    }
    dialog->m_c1->setSelectedIndex(1);
    dialog->m_BtnPausePengQuan->onClick().add(bind(&LevelFountain::onClickedPausePengQuan));
}

void LevelFountain::onClickedPausePengQuan() {
    m_UI_LevelCurrent->m_Content->m_n118->m_c1->setSelectedIndex(1);
    mStoryState = StoryState::pengquanZanTing;
}

// Shows a page but leaves mStoryState alone, so it can't turn a tap on the girl into a win.
void LevelFountain::onDropOnPengQuan(const std::string& dropped, const std::string&) {
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n127)) storyPage(4, false);
}

void LevelFountain::onClickedOnGirl() {
    delay(kPanSeconds, [this] { panLeft(); });
    if (mStoryState == StoryState::pengquanZanTing)
        ending(1, 2);
    else
        ending(-1, 1);
}

// Doesn't read the state, so this loses even with the fountain paused.
void LevelFountain::onClickedOnLittleBoy() { ending(-2, 5); }
