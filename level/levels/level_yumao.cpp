/*
 * Binds the level's props to handlers and lets a single flag, jiejieWithMoJing, decide what a tap
 * on the hook leads to. Two drops raise that flag: the marker on the glasses and the sunglasses on
 * the sister. With it up, the tap frees the feather after a delay, and the feather dropped on mum
 * plays her page. The cage handler tests only for the key, not for the steps before it. In the
 * calls to ending, the win passes 1 and the losses pass negative numbers.
 */
#include "level/levels/level_yumao.h"

#include "UIQuillor/UI_ContentYuMao.h"
#include "UIQuillor/UI_jiejie_tingge.h"
#include "UIQuillor/UI_longzierha.h"
#include "UIQuillor/UI_yanjing.h"
#include "level/props/clickable_props.h"

void LevelYuMao::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_mama_fansheng2->stateBangding();
    c.m_mama_fansheng2->onClicked = bind(&LevelYuMao::onClickedMaMaFanSheng2);
    c.m_mama_fansheng2->onDropOn = bind(&LevelYuMao::onDropOnMaMaFanSheng2);
    c.m_guagouWithMaozi->stateBangding();
    c.m_guagouWithMaozi->onClicked = bind(&LevelYuMao::onClickedGuaGouWithMaozi);
    c.m_guagouWithMaozi->onDropOn = bind(&LevelYuMao::onDropOnGuaGouWithMaozi);
    c.m_longzierha->stateBangding();
    c.m_longzierha->onDropOn = bind(&LevelYuMao::onDropOnLongzi);
    c.m_jiejie_tingge->stateBangding();
    c.m_jiejie_tingge->onDropOn = bind(&LevelYuMao::onDropOnJieJieTingGe);
    c.m_yanjing->stateBangding();
    c.m_yanjing->onDropOn = bind(&LevelYuMao::onDropOnYanJing);
    // The glasses are both a pick-up and a drop target. The feather is left out of this list
    // because the hook's handler makes it pickable later.
    markPickable(*c.m_yanjing);
    markPickable(*c.m_huabi);
    markPickable(*c.m_mojing);
    markPickable(*c.m_yaoshi);
    hookEndings({"t6"}, {"t1", "t2", "t3", "t7"});
}

void LevelYuMao::onDropOnYanJing(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_huabi)) return;
    storyPage(5, false);
    jiejieWithMoJing = true;
}

// The same marker has opposite results by target: on the glasses it raises the flag, while here on
// the sister it loses.
void LevelYuMao::onDropOnJieJieTingGe(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_mojing)) {
        storyPage(9, false);
        jiejieWithMoJing = true;
    } else if (isItem(dropped, c.m_huabi)) {
        ending(-4, 3);
    }
}

void LevelYuMao::onClickedMaMaFanSheng2() { ending(-1, 1); }

void LevelYuMao::onDropOnMaMaFanSheng2(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_yumao)) {
        storyPage(6, true);
        delay(kTurnOverSeconds, [this] { m_LevelController->unlockLevel(); });
    } else if (isItem(dropped, c.m_huabi)) {
        ending(-3, 2);
    }
}

void LevelYuMao::onClickedGuaGouWithMaozi() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The hook answers one tap only.
    c.m_guagouWithMaozi->removeEventListeners(ui::events::click);
    storyPage(8, true);
    m_LevelController->playStoryIndex(1, c.m_guagouWithMaozi->m_c1, true);
    if (!jiejieWithMoJing) {
        ending(-2, 7);
        return;
    }
    // The feather becomes pickable only when the two seconds are over, together with the unlock
    // that answers the true passed to storyPage. The early loss above returns first, so it never
    // gets here.
    delay(kFeatherSeconds, [this] {
        markPickable(*m_UI_LevelCurrent->m_Content->m_yumao);
        m_LevelController->unlockLevel();
    });
}

// Nothing hangs on the hook: every drop there returns.
void LevelYuMao::onDropOnGuaGouWithMaozi(const std::string&, const std::string&) {}

void LevelYuMao::onDropOnLongzi(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_yaoshi)) return;
    m_LevelController->playStoryIndex(2, c.m_longzierha->m_c1, true);
    sound("x");
    sound("dog1");
    ending(1, 4);
}
