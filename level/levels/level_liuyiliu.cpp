/*
 * Builds the dog's lead in steps and ends the level when it reaches the dog. Two lines of play
 * meet: milk tea for the sister brings out the collar piece, and scissors on the hook give the
 * rope, which is then dropped on that piece. The scissors from the cupboard are needed for the win
 * but also cause two of the losses, on the wardrobe and on the dog. Opening the door is the third
 * loss.
 */
#include "level/levels/level_liuyiliu.h"

#include "UIQuillor/UI_ContentLiuYiLiu.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_guagou.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/state_props.h"
#include "level/props/ui_dianshiji.h"

void LevelLiuYiLiu::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_jiandao->setVisible(false);
    c.m_shengzi->setVisible(false);
    c.m_shengziwithxiangquan->setVisible(false);
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelLiuYiLiu::onOpenguizi);
    c.m_guizi->onDropOn = bind(&LevelLiuYiLiu::onDropOnguizi);
    c.m_yigui->stateBangding();
    c.m_yigui->onDropOn = bind(&LevelLiuYiLiu::onDropOnyigui);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelLiuYiLiu::isTrunOnChatou);
    c.m_dianshiji->stateBangding();
    c.m_dianshiji->onDropOn = bind(&LevelLiuYiLiu::onDropOnDianShiJi);
    c.m_jiejie->stateBangding();
    c.m_jiejie->onDropOn = bind(&LevelLiuYiLiu::onDropOnJieJie);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelLiuYiLiu::onDropOnDogIdle);
    c.m_door->stateBangding();
    c.m_door->onDropOn = bind(&LevelLiuYiLiu::onDropOnDoor);
    c.m_door->onOpen = bind(&LevelLiuYiLiu::onOpendoor);
    // Wired while still hidden, so it can take the rope as soon as the sister's step makes it
    // visible.
    c.m_shengziwithxiangquan->stateBangding();
    c.m_shengziwithxiangquan->onDropOn = bind(&LevelLiuYiLiu::onDropOnShengziWithXiangquan);
    c.m_guagou->stateBangding();
    c.m_guagou->onDropOn = bind(&LevelLiuYiLiu::onDropOnGuaGou);
    // m_shengziwithxiangquan is left out on purpose: it becomes pickable only after the rope has
    // been added to it.
    for (ui::Object* item : std::initializer_list<ui::Object*>{c.m_jiandao.get(), c.m_naicha.get(), c.m_qunzi01.get(),
                                                            c.m_qunzi02.get(), c.m_qunzi03.get(), c.m_niuzaiku.get(),
                                                            c.m_shengzi.get()})
        markPickable(*item);
    hookEndings({"t5"}, {"t1", "t2", "t3"});
}

void LevelLiuYiLiu::onOpenguizi(bool open) {
    auto& scissors = *m_UI_LevelCurrent->m_Content->m_jiandao;
    // The scissors show and hide with the cupboard door until they are picked up; after that their
    // object is disposed.
    if (!scissors.isDisposed()) scissors.setVisible(open);
}

void LevelLiuYiLiu::onDropOnguizi(const std::string&, const std::string&) {}
void LevelLiuYiLiu::isTrunOnChatou(bool) {}
void LevelLiuYiLiu::onDropOnDianShiJi(const std::string&, const std::string&) {}
void LevelLiuYiLiu::onDropOnDoor(const std::string&, const std::string&) {}

// The argument is ignored, so the door's first report ends the level.
void LevelLiuYiLiu::onOpendoor(bool) { ending(-1, 1); }

// True while at least one of the four pieces is left. With the three skirts taken and the trousers
// still there, the last test keeps it true; it turns false once all four are gone.
bool LevelLiuYiLiu::clothesInWardrobe() const {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // A piece picked up has left the scene (its object is disposed).
    return !c.m_qunzi01->isDisposed() || !c.m_qunzi02->isDisposed() || !c.m_qunzi03->isDisposed() ||
           !c.m_niuzaiku->isDisposed();
}

void LevelLiuYiLiu::onDropOnyigui(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnyigui: " + dropped + " Droped On : " + target);
    // Scissors lose here only while there is something to cut. In an emptied wardrobe the drop has
    // no effect.
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_jiandao) && clothesInWardrobe()) ending(-2, 2);
}

void LevelLiuYiLiu::onDropOnGuaGou(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnGuaGou: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_jiandao)) return;
    m_LevelController->playStoryIndex(1, c.m_guagou->m_c1, false);
    // The rope was hidden in onStart and goes to the player directly, without a tap of its own.
    autoPick(c.m_shengzi);
}

void LevelLiuYiLiu::onDropOnJieJie(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_jiejie: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_naicha)) return;
    // This is where the collar piece enters play. Without the milk tea it stays hidden and the
    // rope has nothing to be dropped on.
    c.m_shengziwithxiangquan->setVisible(true);
    c.m_jiejie->mJieJieState = UIQuillor::UI_jiejie::JieJieState::naicha;
    // First the sister's own controller changes, then the level turns to page 5; the two indexes
    // are unrelated.
    m_LevelController->playStoryIndex(1, c.m_jiejie->m_c1, false);
    storyPage(5, false);
}

void LevelLiuYiLiu::onDropOnShengziWithXiangquan(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnShengziWithXiangquan: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_shengzi)) return;
    m_LevelController->playStoryIndex(0, c.m_shengziwithxiangquan->m_c1, false);
    // From here on the finished lead can be carried to the dog. Marking it earlier would let the
    // player take the collar piece without the rope and still win, since onDropOnDogIdle checks
    // only the item.
    markPickable(*c.m_shengziwithxiangquan);
}

void LevelLiuYiLiu::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_dogidle: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The lead wins and bare scissors lose; the rope alone, the milk tea or clothes match neither
    // test and do nothing.
    if (isItem(dropped, c.m_shengziwithxiangquan)) {
        ending(1, 4);
    } else if (isItem(dropped, c.m_jiandao)) {
        sound("luan");
        ending(-3, 3);
    }
}
