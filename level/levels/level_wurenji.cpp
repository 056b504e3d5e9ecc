/*
 * Links several drops into a chain that ends with m_yaoshi given to m_mamafindyaoshi. The remote
 * from the cupboard starts the television, which brings out the helipad, and placing the helipad
 * sets a state on m_tingjipingInScene. Separately, m_wurenjiyaokong given to the boy sets
 * isHoldYaoKongQi. The m_dianchi drop needs that flag and reads the helipad state to choose
 * between a story page and a losing ending.
 */
#include "level/levels/level_wurenji.h"

#include "UIQuillor/UI_ContentWuRenJi.h"
#include "UIQuillor/UI_boyWithWuRenJiYaokong.h"
#include "UIQuillor/UI_boystand.h"
#include "UIQuillor/UI_dianchi.h"
#include "UIQuillor/UI_dianchibaozhuangdai.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_money.h"
#include "UIQuillor/UI_yaokongqi.h"
#include "UIQuillor/UI_yaoshi.h"
#include "level/props/clickable_props.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/state_props.h"
#include "level/props/ui_dianshiji.h"

void LevelWuRenJi::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_yaokongqi->setVisible(false);
    c.m_tingjiping->setVisible(false);
    c.m_money->setVisible(false);
    // Index 1 is the starting look; onDropOnMaMaYaoshi sets index 0 at the moment the money is
    // shown.
    c.m_baoxianxiang2->m_c1->setSelectedIndex(1);
    c.m_guizi->isOnDropOn = false;
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelWuRenJi::onOpenguizi);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelWuRenJi::isTrunOnChatou);
    c.m_dianshiji->stateBangding();
    c.m_dianshiji->onDropOn = bind(&LevelWuRenJi::onDropOnDianShiJi);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelWuRenJi::onDropOnIdleDog);
    c.m_boystand->stateBangding();
    c.m_boystand->onDropOn = bind(&LevelWuRenJi::onDropOnBoyStand);
    c.m_boyWithWuRenJiYaokong->stateBangding();
    c.m_boyWithWuRenJiYaokong->onDropOn = bind(&LevelWuRenJi::onDropOnBoyWithWuRenJiYaokong);
    c.m_mamafindyaoshi->stateBangding();
    c.m_mamafindyaoshi->onDropOn = bind(&LevelWuRenJi::onDropOnMaMaYaoshi);
    c.m_wurenjiyaokong->stateBangding();
    c.m_tingjipingInScene->stateBangding();
    c.m_tingjipingInScene->onDropOn = bind(&LevelWuRenJi::onDropOnTingJiPing);
    // The helipad is not in this list because onDropOnDianShiJi marks it once the television has
    // brought it out.
    for (ui::Object* item :
         std::initializer_list<ui::Object*>{c.m_dianchi.get(), c.m_dianchibaozhuangdai.get(), c.m_yaokongqi.get(),
                                            c.m_wurenjiyaokong.get(), c.m_yaoshi.get()})
        markPickable(*item);
    hookEndings({"t1"}, {"t3"});
}

void LevelWuRenJi::onOpenguizi(bool open) {
    auto& remote = m_UI_LevelCurrent->m_Content->m_yaokongqi;
    // The door shows and hides the remote only while it is in the scene, so a remote that has left
    // it is not touched.
    if (inScene(remote)) remote->setVisible(open);
}

void LevelWuRenJi::isTrunOnChatou(bool) {}

void LevelWuRenJi::onDropOnDianShiJi(const std::string& dropped, const std::string& target) {
    engine::Log::info("m_dianshiji: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The television reacts to the remote alone, and only while the plug is not off; otherwise the
    // helipad stays hidden.
    if (!isItem(dropped, c.m_yaokongqi) || c.m_chatou->mChaTouState == UIQuillor::UI_chatou::Off) return;
    c.m_dianshiji->trunOn();
    // The remote is never used up; the helipad comes out once and is made
    // pickable once, and is left alone once picked up.
    if (inScene(c.m_tingjiping)) {
        c.m_tingjiping->setVisible(true);
        markPickable(*c.m_tingjiping);
    }
}

void LevelWuRenJi::onDropOnIdleDog(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnIdleDog: " + dropped + "droped on " + target);
    // This drop plays page 1 and sets no flag that the other handlers read.
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_dianchibaozhuangdai)) storyPage(1, false);
}

void LevelWuRenJi::onDropOnTingJiPing(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnTingJiPing: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_tingjiping)) return;
    // The placed helipad is remembered on the scene object itself. onDropOnBoyWithWuRenJiYaokong
    // reads it later, so it must be set before m_dianchi is used.
    c.m_tingjipingInScene->mTingJiPingState = UIQuillor::UI_tingjiping::TingJiPingState::On;
    storyPage(2, false);
}

void LevelWuRenJi::onDropOnBoyStand(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBoyStand: " + dropped + "droped on " + target);
    // Once the flag is set a repeated drop returns here, so page 6 is not asked for twice by this
    // handler.
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_wurenjiyaokong) || isHoldYaoKongQi) return;
    isHoldYaoKongQi = true;
    storyPage(6, false);
}

void LevelWuRenJi::onDropOnBoyWithWuRenJiYaokong(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // m_dianchi counts only after onDropOnBoyStand has set the flag; an earlier drop has no effect
    // at all.
    if (!isItem(dropped, c.m_dianchi) || !isHoldYaoKongQi) return;
    sound("x");
    // With the helipad in place the story goes on with page 3, and without it the level is lost on
    // page 4.
    if (c.m_tingjipingInScene->mTingJiPingState == UIQuillor::UI_tingjiping::TingJiPingState::On)
        storyPage(3, false);
    else
        ending(-1, 4);
    // Scheduled after the branch, so the view pans right for the story page and for the loss
    // alike.
    delay(kPanSeconds, [this] { panRight(); });
}

void LevelWuRenJi::onDropOnMaMaYaoshi(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnMaMaYaoshi: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_yaoshi)) return;
    // The delayed step fetches the content when it runs, then changes m_baoxianxiang2 and shows
    // the money together.
    delay(kSafeSeconds, [this] {
        auto& c = *m_UI_LevelCurrent->m_Content;
        sound("door2");
        c.m_baoxianxiang2->m_c1->setSelectedIndex(0);
        c.m_money->setVisible(true);
    });
    // Called right away, without waiting for the delayed step above. No earlier progress is
    // checked here: m_yaoshi reaching m_mamafindyaoshi is enough to win.
    ending(1, 5);
}

void LevelWuRenJi::onDropOnBaoXianXiang2(const std::string&, const std::string&) {}

void LevelWuRenJi::onOpenBaoXianXiang2(bool) {}
