/*
 * Wires the street's props and decides what each dropped item does. onStart() marks the items that
 * can be picked up and binds one handler per prop; a handler compares the dropped name with the
 * content's children and ignores what does not match. A match either plays a reaction, after which
 * play goes on, or calls ending(), which latches the level. The ending's transition then reports
 * to the LevelController through its hook, which opens the win or lose dialog.
 */
#include "level/levels/level_ads.h"

#include "UIQuillor/UI_ContentADS.h"
#include "UIQuillor/UI_JingGai.h"
#include "UIQuillor/UI_UFOCom.h"
#include "UIQuillor/UI_boystand.h"
#include "UIQuillor/UI_damaChuanDanState02.h"
#include "UIQuillor/UI_damaChuandanState.h"
#include "UIQuillor/UI_dashusitdownState.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_jiejiesit.h"
#include "level/props/clocks.h"

void LevelADS::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelADS::onClickedOnRoadClock);
    // The same three children that isLeaflet() compares against; a leaflet added here must be
    // added there too.
    for (auto* item : {c.m_n140.get(), c.m_n122.get(), c.m_n141.get()}) markPickable(*item);
    markPickable(*c.m_n142);
    markPickable(*c.m_n125);
    c.m_n134->stateBangding();
    c.m_n134->onDropOn = bind(&LevelADS::onDropOnDog);
    c.m_n136->stateBangding();
    c.m_n136->onDropOn = bind(&LevelADS::onDropOnJieJie);
    c.m_n126->stateBangding();
    c.m_n126->onDropOn = bind(&LevelADS::onDropOnDashu);
    c.m_n135->stateBangding();
    c.m_n135->onDropOn = bind(&LevelADS::onDropOnBoy);
    c.m_n128->stateBangding();
    c.m_n128->onDropOn = bind(&LevelADS::onDropOnDama);
    c.m_n121->stateBangding();
    c.m_n121->onDropOn = bind(&LevelADS::onDropOnDama2);
    c.m_n92->stateBangding();
    c.m_n92->onDropOn = bind(&LevelADS::onDropOnJingGai);
    // A name the content lacks is logged and gets no hook, so that ending would never open its
    // dialog.
    hookEndings({"t7"}, {"t8", "t1"});
}

bool LevelADS::isLeaflet(const std::string& dropped) const {
    auto& c = *m_UI_LevelCurrent->m_Content;
    return isItem(dropped, c.m_n140) || isItem(dropped, c.m_n122) || isItem(dropped, c.m_n141);
}

// Does not latch the level, so the other props keep answering afterwards. A missing transition is
// skipped.
void LevelADS::react(const char* transition) {
    m_LevelController->playStoryIndex();
    if (auto t = m_UI_LevelCurrent->m_Content->getTransition(transition)) t->play();
}

void LevelADS::onDropOnBoy(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBoy: " + dropped + " Droped On : " + target);
    if (isLeaflet(dropped)) {
        sound("shaozi");
        ending(-1, 1);
    } else if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n125)) {
        // Both delays count from the drop: the pan comes at 0.5 s and the UFO's page change at 1.5
        // s. They still run after ending() because delay() tests only that the view is alive,
        // whereas a bound handler would be stopped by the latch.
        delay(kPanSeconds, [this] { panRight(); });
        sound("UFOEffect");
        ending(1, 2);
        delay(kUfoSeconds, [this] { m_UI_LevelCurrent->m_Content->m_n144->m_c1->setSelectedIndex(1); });
    }
}

void LevelADS::onDropOnDog(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDog: " + dropped + " Droped On : " + target);
    if (!isLeaflet(dropped)) return;
    sound("luan");
    ending(-2, 4);
}

void LevelADS::onDropOnJieJie(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnJieJie: " + dropped + " Droped On : " + target);
    if (isLeaflet(dropped)) react("t3");
}

void LevelADS::onDropOnDashu(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDashu: " + dropped + " Droped On : " + target);
    if (isLeaflet(dropped)) react("t4");
}

void LevelADS::onDropOnDama(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDama: " + dropped + " Droped On : " + target);
    if (isLeaflet(dropped)) react("t5");
}

void LevelADS::onDropOnDama2(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDama2: " + dropped + " Droped On : " + target);
    if (!isLeaflet(dropped)) return;
    react("t6");
    // One leaflet is all she takes; the drop hook stops her hover loop.
    m_UI_LevelCurrent->m_Content->m_n121->removeEventListeners();
}

void LevelADS::onDropOnJingGai(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnJingGai: " + dropped + " Droped On : " + target);
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n142)) react("t2");
}

void LevelADS::onClickedOnRoadClock(int count) {
    engine::Log::info("onClickedClock: " + std::to_string(count));
    sound("clockDi");
}
