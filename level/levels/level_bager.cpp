/*
 * Runs a level in which one item can be exchanged and a machine works only while switched on. The
 * handlers bound in onStart() compare the dropped name with the content's children; some matches
 * move the story on, others call ending(). The first ending stops all later handlers, and its hook
 * reports the win or the loss.
 */
#include "level/levels/level_bager.h"

#include "UIQuillor/UI_ContentBager.h"
#include "UIQuillor/UI_UFOCom.h"
#include "UIQuillor/UI_cheater.h"
#include "UIQuillor/UI_doghot.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_icecreammachine.h"
#include "level/props/clickable_props.h"
#include "level/props/safe_and_plug.h"

void LevelBager::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n142->stateBangding();
    c.m_n142->isTrunOn = bind(&LevelBager::isTrunOnChatou);
    markPickable(*c.m_n151);
    markPickable(*c.m_n146);
    // Hidden until the exchange with the boy. It is not marked here because autoPick() shows and
    // marks it itself.
    c.m_n150->setVisible(false);
    markPickable(*c.m_n130);
    markPickable(*c.m_n137);
    markPickable(*c.m_n145);
    c.m_n141->stateBangding();
    c.m_n141->onDropOn = bind(&LevelBager::onDropOnIcecreamMachine);
    c.m_n134->stateBangding();
    c.m_n134->onDropOn = bind(&LevelBager::onDropOnBagger);
    c.m_n118->stateBangding();
    c.m_n118->onDropOn = bind(&LevelBager::onDropOnDogIceCream);
    c.m_n139->stateBangding();
    c.m_n139->onDropOn = bind(&LevelBager::onDropOnDogBig);
    c.m_n148->stateBangding();
    c.m_n148->onDropOn = bind(&LevelBager::onDropOnBoyForExchange);
    hookEndings({"t4"}, {"t5", "t6"});
}

// Keeps the switch's latest state for onDropOnIcecreamMachine(), which ignores every drop while it
// is off.
void LevelBager::isTrunOnChatou(bool on) { mBingQiLingOn = on; }

void LevelBager::onDropOnBoyForExchange(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_n146)) return;
    m_LevelController->playStoryIndex();
    // With a full backpack the item stays in the scene, visible and pickable, so the exchange is
    // not lost.
    autoPick(c.m_n150);
    if (auto t = c.m_n148->getTransition("t3")) t->play();
}

void LevelBager::onDropOnDogBig(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n137)) return;
    sound("bianda");
    ending(1, 2);
}

void LevelBager::onDropOnBagger(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_n151)) {
        sound("jianxiaosheng");
        m_LevelController->playStoryIndex();
        ending(-2, 4);
    } else if (isItem(dropped, c.m_n130)) {
        sound("UFOEffect");
        m_LevelController->playStoryIndex();
        ending(-1, 1);
        delay(kUfoSeconds, [this] { m_UI_LevelCurrent->m_Content->m_n123->m_c1->setSelectedIndex(1); });
    }
}

void LevelBager::onDropOnDogIceCream(const std::string& dropped, const std::string&) {
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n145)) storyPage(3, false);
}

void LevelBager::onDropOnIcecreamMachine(const std::string& dropped, const std::string&) {
    if (!mBingQiLingOn) return;
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The same item dropped on m_n134 loses the level; here it only shows page 6.
    if (isItem(dropped, c.m_n151))
        storyPage(6, false);
    else if (isItem(dropped, c.m_n150))
        storyPage(5, false);
}
