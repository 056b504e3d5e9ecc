/*
 * Implements the microwave and the fridge, whose pages do not follow the plain swing of the other
 * doors. The fridge attaches its handlers to three child objects, and each tap plays a sound and
 * moves that child's page; the two doors can then report to the level, while the plug stays
 * silent.
 */
#include "level/props/doors.h"

#include <memory>

#include "UIQuillor/UI_bingxiangdown.h"
#include "UIQuillor/UI_bingxiangup.h"
#include "level/props/safe_and_plug.h"
#include "ui/controller.h"

namespace UIQuillor {

void UI_weibolu::initState() {
    mWeiBoLuState = open;
    m_c1->setSelectedIndex(0);
}

void UI_weibolu::onTap() {
    const bool opening = level::swingOpenOnPageZero(*m_c1);
    mWeiBoLuState = opening ? open : close;
    level::fire(onOpen, opening);
}

void UI_bingxiang::stateBangding() {
    // The handlers sit on the children, which may outlive a fridge they were taken from.
    std::weak_ptr<ui::Object> alive = weak_from_this();
    auto whileAlive = [this, alive](void (UI_bingxiang::*reaction)()) {
        return [this, alive, reaction] {
            // The lock both checks that the fridge still exists and keeps it alive until the
            // reaction returns, which is what makes the raw this usable here.
            if (auto keep = alive.lock()) (this->*reaction)();
        };
    };
    level::addTapReaction(*m_bingxiangup, whileAlive(&UI_bingxiang::onUpperDoorTapped));
    level::addTapReaction(*m_bingxiangdown, whileAlive(&UI_bingxiang::onLowerDoorTapped));
    level::addTapReaction(*m_chatou, whileAlive(&UI_bingxiang::onPlugTapped));
    if (isOnDropOn)
        level::addDropHooks(*m_bingxiangdown, [this, alive](const std::string& dropped, const std::string& own) {
            if (auto keep = alive.lock()) level::fire(onDropOnBingXiang, dropped, own);
        });
}

void UI_bingxiang::onUpperDoorTapped() {
    level::playSound("door2");
    auto& c1 = *m_bingxiangup->m_c1;
    bool report = true;
    // Page 3 is the odd one out: a tap there goes back to page 0 and reports true, and a step that
    // lands on 3 reports false.
    if (c1.selectedIndex() == 3) {
        c1.setSelectedIndex(0);
    } else {
        level::selectNextPage(c1);
        report = c1.selectedIndex() != 3;
    }
    if (isUpContainThings) level::fire(onOpenbingxiangUp, report);
}

namespace {
// The lower door and the plug: back from page 1 to page 0, else onwards.
void stepBackFromOne(ui::Controller& c1) {
    if (c1.selectedIndex() == 1)
        c1.setSelectedIndex(0);
    else
        level::selectNextPage(c1);
}
}  // namespace

void UI_bingxiang::onLowerDoorTapped() {
    level::playSound("door2");
    stepBackFromOne(*m_bingxiangdown->m_c1);
    level::fire(onOpenbingxiang, m_bingxiangdown->m_c1->selectedIndex() == 0);
}

void UI_bingxiang::onPlugTapped() {
    level::playSound("x");
    stepBackFromOne(*m_chatou->m_c1);
}

}  // namespace UIQuillor
