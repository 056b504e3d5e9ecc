/*
 * Ends the level with a single drop, the gum given to the boy, and lets one flag decide the
 * result. The bag dropped into the bin sets that flag, and nothing here clears it. The gum can be
 * reached through the cupboard, whose opening callback shows and hides it. The dog and the socket
 * are wired too, but their handlers do nothing.
 */
#include "level/levels/level_kouxiangtang.h"

#include "UIQuillor/UI_ContentKouXiangTang.h"
#include "UIQuillor/UI_boySitOnShaFa.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_lajitong.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"

void LevelKouXiangTang::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // Hidden until the cupboard opens; onOpenguizi then keeps it in step with the door.
    c.m_kouxiangtang->setVisible(false);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelKouXiangTang::onDropOnDogIdle);
    c.m_boysitonshafa->stateBangding();
    c.m_boysitonshafa->onDropOn = bind(&LevelKouXiangTang::onDropOnBoySitOnShaFa);
    c.m_lajitong->stateBangding();
    c.m_lajitong->onDropOn = bind(&LevelKouXiangTang::onDropOnLaJiTong);
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelKouXiangTang::onOpenguizi);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelKouXiangTang::isTrunOnChatou);
    markPickable(*c.m_kouxiangtang);
    markPickable(*c.m_suliaodai);
    hookEndings({"t2"}, {"t1"});
}

void LevelKouXiangTang::onOpenguizi(bool open) {
    auto& gum = *m_UI_LevelCurrent->m_Content->m_kouxiangtang;
    // Once picked up, the gum's object is disposed and must not be touched when the door moves
    // again.
    if (!gum.isDisposed()) gum.setVisible(open);
}

void LevelKouXiangTang::isTrunOnChatou(bool) {}

void LevelKouXiangTang::onDropOnDogIdle(const std::string&, const std::string&) {}

void LevelKouXiangTang::onDropOnLaJiTong(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnLaJiTong: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_suliaodai)) return;
    // Binning the bag is not an ending; it only changes what the gum will do later.
    isSuLiaoDaiOnLaJiTong = true;
    storyPage(3, false);
}

void LevelKouXiangTang::onDropOnBoySitOnShaFa(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBoySitOnShaFa: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_kouxiangtang)) return;
    sound("jiao");
    delay(kChewSeconds, [this] { sound("kouxiangtang"); });
    // Read at the drop, not after the chewing sound: a bag binned later cannot turn the loss into
    // a win.
    if (isSuLiaoDaiOnLaJiTong)
        ending(1, 2);
    else
        ending(-1, 1);
}
