/*
 * The slot images double as the first safe's memory: initState() hides them, the droped methods
 * show them and onTap() reads them back. The level has to call those methods itself, as no drop is
 * routed to them here.
 */
#include "level/props/safe_and_plug.h"

#include "ui/controller.h"
#include "ui/leaves.h"

namespace UIQuillor {

namespace {
void fill(ui::Image& slot) {
    level::playSound("x");
    slot.setAlpha(1);
    slot.setVisible(true);
}
}  // namespace

void UI_baoxiangui::initState() {
    m_c1->setSelectedIndex(1);
    for (auto* slot : {&m_sanjiao, &m_fang, &m_yuan, &m_duobian}) (*slot)->setVisible(false);
}

void UI_baoxiangui::onTap() {
    const bool complete = m_sanjiao->visible() && m_fang->visible() && m_yuan->visible() && m_duobian->visible();
    // Closing passes the same test: with the power off, a tap on the open safe leaves it open and
    // fires canNotOpen.
    if (!complete || !isChaTou) {
        level::fire(canNotOpen);
        return;
    }
    level::fire(onOpen, level::swingOpenOnPageZero(*m_c1));
}

void UI_baoxiangui::dropedSanJiao() { fill(*m_sanjiao); }
void UI_baoxiangui::dropedFang() { fill(*m_fang); }
void UI_baoxiangui::dropedYuan() { fill(*m_yuan); }
void UI_baoxiangui::dropedDuoBian02() { fill(*m_duobian); }

void UI_baoxianxiang2::initState() { m_c1->setSelectedIndex(1); }

void UI_baoxianxiang2::onTap() { level::fire(onOpen, level::swingOpenOnPageZero(*m_c1)); }

void UI_chatou::onTap() {
    level::playSound("x");
    // Judged by the page, not by mChaTouState: if the layout starts on page 1, the first tap
    // reports false.
    const bool on = m_c1->selectedIndex() != 1;
    m_c1->setSelectedIndex(on ? 1 : 0);
    mChaTouState = on ? On : Off;
    level::fire(isTrunOn, on);
}

}  // namespace UIQuillor
