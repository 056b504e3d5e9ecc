/*
 * Runs the trick from one counter, dogOnTableNum, which decides what a tap on a starting egg
 * means: at 0 to 2 it moves the egg, at 3 it starts the win. The third move locks the level and
 * queues three delayed steps, the last of which binds the table eggs and unlocks. From then on
 * both kinds of egg can end the level.
 */
#include "level/levels/level_magicsister.h"

#include "UIQuillor/UI_ContentMagicSister.h"
#include "level/props/clickable_props.h"
#include "shell/timer.h"

void LevelMagicSister::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    for (auto* egg : {c.m_n_105.get(), c.m_n_106.get(), c.m_n_107.get()}) egg->setVisible(false);
    for (auto* egg : {c.m_n_101.get(), c.m_n_102.get(), c.m_n_103.get(), c.m_n_104.get()}) {
        egg->stateBangding();
        egg->onClicked = bind(&LevelMagicSister::onClickedOnDogEgg);
    }
    hookEndings({"t2"}, {"t3"});
}

void LevelMagicSister::onClickedOnDogEgg(UIQuillor::UI_dogegg* egg) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (dogOnTableNum == 3) {
        // The input stays open in the wait before the win page: each tap on
        // this egg schedules the win again (the first that runs is the ending),
        // and the table eggs no longer react.
        m_winPending = true;
        egg->m_c1->setSelectedIndex(2);
        // The checks run when the timer fires, not when it is set: taps at 0 and 0.4 s come due at
        // 1.5 and 1.9 s, and the later one finds the level ended.
        Timer::Schedule(this, kWinSeconds, [this] {
            if (levelAlive() && !ended()) ending(1, 3);
        });
        return;
    }
    engine::Log::info("onClickedOnDogEgg: " + egg->name());
    // A moved egg stops listening, so it can't be counted twice and only the untouched one can
    // reach the win branch.
    egg->removeEventListeners(ui::events::click);
    egg->m_c1->setSelectedIndex(5);
    // The count ahead of this tap: 0 shows the first table egg, 1 adds the second, 2 adds the
    // third and goes on to the trick.
    const int before = dogOnTableNum++;
    c.m_n_105->setVisible(true);
    c.m_n_106->setVisible(before >= 1);
    c.m_n_107->setVisible(before >= 2);
    if (before != 2) return;
    m_LevelController->lockLevel();
    delay(kPanBackSeconds, [this] {
        if (m_LevelController->mSceneType == LevelController::onRight) panLeft();
        else if (m_LevelController->mSceneType == LevelController::onLeft) panRight();
        m_UI_LevelCurrent->m_Content->m_n_106->m_c1->setSelectedIndex(3);
    });
    delay(kTrickSeconds, [this] { storyPage(1, true); });
    // Binding waits until 0.5 s after the trick page starts, so the table eggs have no loss
    // handler before then.
    delay(kTableEggsSeconds, [this] {
        auto& content = *m_UI_LevelCurrent->m_Content;
        for (auto* egg : {content.m_n_105.get(), content.m_n_106.get(), content.m_n_107.get()}) {
            egg->stateBangding();
            egg->onClicked = bind(&LevelMagicSister::onClickedOnTableDogEgg);
        }
        m_LevelController->unlockLevel();
    });
}

void LevelMagicSister::onClickedOnTableDogEgg(UIQuillor::UI_dogegg* egg) {
    if (m_winPending) return;
    engine::Log::info("onClickedOnTableDogEgg: " + egg->name());
    egg->m_c1->setSelectedIndex(6);
    ending(-1, 2);
}
