/*
 * Runs a countdown alongside a count of tapped heads, and whichever finishes first picks the
 * ending. The countdown is a chain of one-second timers in which each tick books the next. The two
 * sides meet in breakOut, which the last find sets and the countdown checks.
 */
#include "level/levels/level_findpicture.h"

#include "UIQuillor/UI_ContentFindPicture.h"
#include "UIQuillor/UI_UIDaoJiShi.h"
#include "UIQuillor/UI_UILevel.h"
#include "level/props/clickable_props.h"
#include "shell/timer.h"
#include "ui/leaves.h"

void LevelFindPicture::onStart() {
    auto& v = *m_UI_LevelCurrent;
    v.m_UI->m_n14->setVisible(false);
    v.m_UI->m_BackPack->setVisible(false);
    showTime();
    showFound();
    startTime();
    auto& c = *v.m_Content;
    for (auto* head :
         {c.m_n617.get(), c.m_n457.get(), c.m_n508.get(), c.m_n579.get(), c.m_n591.get(), v.m_UI2->m_n19.get()}) {
        head->stateBangding();
        head->onClicked = bind(&LevelFindPicture::onClickedOnErHa);
    }
    hookEndings({"t2"}, {"t1"});
}

void LevelFindPicture::onClickedOnErHa(UIQuillor::UI_touxiangErHa* head) {
    if (!head) return;
    ++dogSelected;
    showFound();
    // A found head loses its listeners and its place on screen, so it counts once and dogSelected
    // can't pass 6.
    head->removeEventListeners();
    head->setVisible(false);
    if (dogSelected == kHeads) {
        breakOut = true;
        ending(1, 2);
    }
}

void LevelFindPicture::startTime() {
    if (breakOut) return;
    Timer::Schedule(this, 1.0f, [this] { tick(); });
}

void LevelFindPicture::tick() {
    // The timer may fire after the level has gone, so this comes before any use of its UI.
    if (!levelAlive()) return;
    --TotalTime;
    showTime();
    sound(TotalTime > 0 ? "clockDi" : "weiboluOK");
    // If the last head is found with 1 second left, the next tick reaches 0 but breakOut skips the
    // loss, and startTime then books nothing more.
    if (TotalTime <= 0 && !breakOut) {
        delay(kWolfSeconds, [this] { sound("wolf"); });
        ending(-1, 1);
        return;
    }
    startTime();
}

void LevelFindPicture::showTime() { m_UI_LevelCurrent->m_UI2->m_n16->setText(std::to_string(TotalTime)); }

void LevelFindPicture::showFound() {
    m_UI_LevelCurrent->m_UI2->m_n17->setText(std::to_string(dogSelected) + "/" + std::to_string(kHeads));
}
