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
        // Also after the second tap's ending: its loss page is left open.
        t->play([self] {
            if (self && self->levelAlive()) self->m_LevelController->unlockLevel();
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
    // The passing page lets the block go after 0.5 s, also from the ending
    // page that follows at once; the ending latch keeps it the only ending.
    storyPage(1, false);
    delay(kPanSeconds, [this] { panRight(); });
    if (mStoryState == StoryState::boyqiangqiang) {
        ending(1, 4);
    } else {
        ending(-2, 3);
    }
}
