#include "level/levels/level_majianggou.h"

#include "UIQuillor/UI_ContentMaJiangGou.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "level/props/clickable_props.h"

void LevelMaJiangGou::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_boyqiangqiangstand->isOnDropOn = false;
    c.m_boyqiangqiangstand->stateBangding();
    c.m_boyqiangqiangstand->onClicked = bind(&LevelMaJiangGou::onClickedBoy);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelMaJiangGou::onDropOnDogIdle);
    markPickable(*c.m_majiangsitong);
    hookEndings({"t2"}, {"t3", "t5"});
}

void LevelMaJiangGou::onClickedBoy() {
    mStoryState = StoryState::boyqiangqiang;
    ++clickedtimes;
    m_LevelController->lockLevel();
    if (auto t = m_UI_LevelCurrent->m_Content->getTransition("t1")) {
        engine::Ref<LevelMaJiangGou> self(this);
        // Once an ending is decided the block stays up until the dialog.
        t->play([self] {
            if (self && self->levelAlive() && !self->ended()) self->m_LevelController->unlockLevel();
        });
    }
    if (clickedtimes == 2) {
        delay(kPanSeconds, [this] { panLeft(); });
        ending(-1, 5);
    }
}

void LevelMaJiangGou::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDogIdle: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_majiangsitong)) return;
    // The passing page keeps the block: the ending page follows at once and
    // must not be released by it.
    storyPage(1, true);
    delay(kPanSeconds, [this] { panRight(); });
    if (mStoryState == StoryState::boyqiangqiang) {
        ending(1, 4);
    } else {
        ending(-2, 3);
    }
}
