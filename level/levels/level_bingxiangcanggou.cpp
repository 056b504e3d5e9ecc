/*
 * Uses clock taps as a cooking timer. Dropping m_huotuichang on the microwave moves mStoryState to
 * huotuichangInWeiBoLu; from then on taps can raise huotuiInWeiboluTime, and the door handler
 * compares that count with kThawedTicks. Both handlers test the state first, so nothing is counted
 * or decided before the drop. The ham in the fridge and the ham in the microwave are two separate
 * objects, and the second one stays hidden until the drop.
 */
#include "level/levels/level_bingxiangcanggou.h"

#include "UIQuillor/UI_ContentBingXiangCangGou.h"
#include "UIQuillor/UI_chabei.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "level/props/clocks.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "level/props/state_props.h"

void LevelBingXiangCangGou::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_huotuichang2->setVisible(false);
    c.m_bingxiang->stateBangding();
    c.m_bingxiang->onOpenbingxiang = bind(&LevelBingXiangCangGou::onOpenbingxiang);
    c.m_bingxiang->onDropOnBingXiang = bind(&LevelBingXiangCangGou::onDropOnBingXiang);
    c.m_guizi->stateBangding();
    c.m_guizi->onOpen = bind(&LevelBingXiangCangGou::onOpenguizi);
    c.m_guizi->onDropOn = bind(&LevelBingXiangCangGou::onDropOnguizi);
    c.m_weibolu->stateBangding();
    c.m_weibolu->onOpen = bind(&LevelBingXiangCangGou::onOpenWeiBoLu);
    c.m_weibolu->onDropOn = bind(&LevelBingXiangCangGou::onDropOnweibolu);
    c.m_chatou->stateBangding();
    c.m_chatou->isTrunOn = bind(&LevelBingXiangCangGou::isTrunOnChatou);
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelBingXiangCangGou::onDropOnDogIdle);
    c.m_huotuichang->stateBangding();
    c.m_clock->stateBangding();
    c.m_clock->onClicked = bind(&LevelBingXiangCangGou::onClickedClock);
    markPickable(*c.m_huotuichang);
    markPickable(*c.m_huotuichang2);
    markPickable(*c.m_chabei);
    hookEndings({"t1"}, {"t2"});
}

void LevelBingXiangCangGou::onDropOnweibolu(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnweibolu: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_huotuichang)) return;
    mStoryState = StoryState::huotuichangInWeiBoLu;
    // The state is already set when a closed microwave gets this click. If the click leads to
    // onOpenWeiBoLu, that handler passes its state check, and with a count of 0 it only sets the
    // ham's visibility.
    if (c.m_weibolu->mWeiBoLuState == UIQuillor::UI_weibolu::close) c.m_weibolu->onClick().call();
    // Set after the click, so the ham ends up visible whatever the door handler did with it.
    c.m_huotuichang2->setVisible(true);
    // The ham inside stays where it is: it is never picked up again.
    c.m_huotuichang2->removeEventListeners(ui::events::click);
    m_LevelController->playStoryIndex();
}

void LevelBingXiangCangGou::onOpenWeiBoLu(bool open) {
    if (mStoryState != StoryState::huotuichangInWeiBoLu) return;
    auto& ham = *m_UI_LevelCurrent->m_Content->m_huotuichang2;
    ham.setVisible(open);
    // Ticks are added only while the door is shut, so the door event that follows the third tick
    // is the opening. With 0 to 2 ticks neither branch runs: the door can be opened and shut again
    // and the count is kept.
    if (huotuiInWeiboluTime == kThawedTicks) {
        ham.m_c1->setSelectedIndex(2);
        ending(1, 1);
    } else if (huotuiInWeiboluTime > kThawedTicks) {
        sound("catsmoke");
        ham.m_c1->setSelectedIndex(3);
        ending(-1, 2);
    }
}

void LevelBingXiangCangGou::onClickedClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    if (mStoryState != StoryState::huotuichangInWeiBoLu) {
        sound("clockDi");
        return;
    }
    auto& c = *m_UI_LevelCurrent->m_Content;
    // With the ham inside, a tap with the plug off or the door open gives neither a tick nor a
    // sound.
    if (c.m_chatou->mChaTouState != UIQuillor::UI_chatou::On ||
        c.m_weibolu->mWeiBoLuState != UIQuillor::UI_weibolu::close)
        return;
    ++huotuiInWeiboluTime;
    // The count is already raised here: ticks 1 to 3 play clockDi, and from the fourth on
    // weiboluOK tells the player that the winning count has passed.
    sound(huotuiInWeiboluTime <= kThawedTicks ? "clockDi" : "weiboluOK");
}

void LevelBingXiangCangGou::onOpenbingxiang(bool open) {
    showWhileInScene(*m_UI_LevelCurrent->m_Content->m_huotuichang, open);
}

void LevelBingXiangCangGou::onDropOnBingXiang(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBingXiang: " + dropped + " Droped On : " + target);
}

void LevelBingXiangCangGou::onOpenguizi(bool) {}

void LevelBingXiangCangGou::onDropOnguizi(const std::string&, const std::string&) {}

void LevelBingXiangCangGou::isTrunOnChatou(bool) {}

void LevelBingXiangCangGou::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDogIdle: " + dropped + " Droped On : " + target);
}
