/*
 * Holds the longer tap reactions: the sound or page change comes first and the level's callback
 * last, so the level sees the result.
 */
#include "level/props/clickable_props.h"

namespace UIQuillor {

void UI_boyqiangqiangstand::onTap() {
    level::playSound("qiangqiang");
    level::fire(onClicked);
}

void UI_touxiangLang::onTap() {
    level::playSound("wolf");
    level::fire(onClicked);
}

void UI_bear::onTap() {
    m_c1->setSelectedIndex(1);
    mBearState = NoErJi;
    level::fire(onClicked);
}

void UI_dogzhongdu::play_dogzhongdu() { m_zhongdu->play(-1, 0); }

}  // namespace UIQuillor
