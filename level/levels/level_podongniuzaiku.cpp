/*
 * Lets drops on two characters drive the level: the milk tea changes the sister, and clothes given
 * to the dog end it. onStart binds the props and marks five items pickable; both handlers compare
 * the dropped name with those items through isItem and ignore what they don't know. No progress is
 * kept in mStoryState, so the ending depends on the dropped item alone, whether or not the sister
 * had her tea.
 */
#include "level/levels/level_podongniuzaiku.h"

#include "UIQuillor/UI_ContentPoDongNiuZaiKu.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_mama_saodi_comp.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/state_props.h"
#include "level/props/ui_dianshiji.h"

void LevelPoDongNiuZaiKu::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelPoDongNiuZaiKu::onOpenguizi);
    c.m_guizi->onDropOn = bind(&LevelPoDongNiuZaiKu::onDropOnguizi);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelPoDongNiuZaiKu::isTrunOnChatou);
    c.m_dianshiji->stateBangding();
    c.m_dianshiji->onDropOn = bind(&LevelPoDongNiuZaiKu::onDropOnDianShiJi);
    c.m_mom->stateBangding();
    c.m_mom->onDropOn = bind(&LevelPoDongNiuZaiKu::onDropOnMom);
    c.m_jiejie->stateBangding();
    c.m_jiejie->onDropOn = bind(&LevelPoDongNiuZaiKu::onDropOnJieJie);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelPoDongNiuZaiKu::onDropOnDogIdle);
    // The list type is written out because the items may be of different classes, while a plain
    // braced list in a range-based for needs one common type.
    for (ui::Object* item : std::initializer_list<ui::Object*>{c.m_naicha.get(), c.m_qunzi01.get(), c.m_qunzi02.get(),
                                                            c.m_qunzi03.get(), c.m_niuzaiku.get()})
        markPickable(*item);
    hookEndings({"t1"}, {"t2"});
}

void LevelPoDongNiuZaiKu::onOpenguizi(bool) {}
void LevelPoDongNiuZaiKu::onDropOnguizi(const std::string&, const std::string&) {}
void LevelPoDongNiuZaiKu::isTrunOnChatou(bool) {}
void LevelPoDongNiuZaiKu::onDropOnDianShiJi(const std::string&, const std::string&) {}
void LevelPoDongNiuZaiKu::onDropOnMom(const std::string&, const std::string&) {}

void LevelPoDongNiuZaiKu::onDropOnJieJie(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_jiejie: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_naicha)) return;
    c.m_jiejie->mJieJieState = UIQuillor::UI_jiejie::JieJieState::naicha;
    // The change goes to the sister's own controller, at index 1, and calls no ending, so clothes
    // can still be given to the dog afterwards.
    m_LevelController->playStoryIndex(1, c.m_jiejie->m_c1, false);
}

void LevelPoDongNiuZaiKu::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_dogidle: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The sign of the first ending argument separates the results: the jeans pass 1 with page 2,
    // while a skirt passes -1 with page 1. The three skirts share one outcome.
    if (isItem(dropped, c.m_niuzaiku)) {
        sound("luan");
        ending(1, 2);
    } else if (isItem(dropped, c.m_qunzi01) || isItem(dropped, c.m_qunzi02) || isItem(dropped, c.m_qunzi03)) {
        sound("luan");
        ending(-1, 1);
    }
}
