/*
 * Routes drops on the sister's props, the logo-less phone, the boy and the dog to story pages or
 * an ending. Three of the handlers share onDropOnSister, and each decides which items it lets
 * through before calling it. Longer scenes are built from delays that all start at the drop, so
 * later steps add up the earlier times.
 */
#include "level/levels/level_iphone.h"

#include "UIQuillor/UI_ContentIphone.h"
#include "UIQuillor/UI_boySitOnShaFa.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_iphoneNoLogo.h"
#include "UIQuillor/UI_jiejie_wantiphone.h"
#include "UIQuillor/UI_jiejiething.h"

void LevelIphone::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_dogidle->stateBangding();
    c.m_dogidle->onDropOn = bind(&LevelIphone::onDropOnDogIdle);
    c.m_boysitonshafa->stateBangding();
    c.m_boysitonshafa->onDropOn = bind(&LevelIphone::onDropOnBoySitOnShaFa);
    c.m_jiejiewantiphone->stateBangding();
    c.m_jiejiewantiphone->onDropOn = bind(&LevelIphone::onDropOnJieJieWantIphone);
    c.m_jiejiething->stateBangding();
    c.m_jiejiething->onDropOn = bind(&LevelIphone::onDropOnJieJieThing);
    c.m_iphoneNoLogo->stateBangding();
    c.m_iphoneNoLogo->onDropOn = bind(&LevelIphone::onDropOnNoLogoIphone);
    // apple02, bananer02 and coconut02 can be picked up like the others, but no handler below
    // tests for them, so dropping them changes nothing here.
    for (ui::Object* item : std::initializer_list<ui::Object*>{c.m_iphone.get(), c.m_apple00.get(), c.m_apple01.get(),
                                                            c.m_bananer01.get(), c.m_coconut01.get(), c.m_apple02.get(),
                                                            c.m_bananer02.get(), c.m_coconut02.get()})
        markPickable(*item);
    hookEndings({"t7"}, {"t4", "t2"});
}

// Holds the reactions to both key items; the callers narrow them down. The sister herself passes
// on just the phone, the logo-less phone just apple01, and m_jiejiething passes everything, so
// both branches can be reached from there.
void LevelIphone::onDropOnSister(const std::string& dropped) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_apple01)) {
        sound("x");
        m_LevelController->playStoryIndex();
        // The transition is looked up by name, and a missing one is skipped instead of being
        // dereferenced.
        if (auto t = c.getTransition("t6")) t->play();
    } else if (isItem(dropped, c.m_iphone)) {
        sound("jiejiexiao");
        ending(1, 3);
    }
}

void LevelIphone::onDropOnJieJieWantIphone(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnJieJieWantIphone: " + dropped + " Droped On : " + target);
    // Filtered here because onDropOnSister would also accept apple01, which must not work on this
    // prop.
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_iphone)) onDropOnSister(dropped);
}

void LevelIphone::onDropOnJieJieThing(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnJieJieThing: " + dropped + " Droped On : " + target);
    onDropOnSister(dropped);
}

void LevelIphone::onDropOnNoLogoIphone(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnNoLogoIphone: " + dropped + " Droped On : " + target);
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_apple01)) onDropOnSister(dropped);
}

void LevelIphone::onDropOnBoySitOnShaFa(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnBoySitOnShaFa: " + dropped + " Droped On : " + target);
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_apple00)) {
        sound("eatapple");
        storyPage(4, false);
    } else if (isItem(dropped, c.m_bananer01)) {
        ending(-1, 1);
    } else if (isItem(dropped, c.m_coconut01)) {
        storyPage(5, false);
        // Counted from the drop, the boy vanishes and the loss starts at 0.5 s, the view pans at
        // 0.5 + 0.8 = 1.3 s and the last sound comes at 2.1 s. Changing kCoconutLossSeconds
        // therefore shifts all three steps.
        delay(kCoconutLossSeconds, [this] {
            m_UI_LevelCurrent->m_Content->m_boysitonshafa->setVisible(false);
            ending(-2, 2);
        });
        delay(kCoconutLossSeconds + kPanSeconds, [this] { panRight(); });
        delay(kCoconutLossSeconds + kPanSeconds + kShitSeconds, [this] { sound("shit"); });
    }
}

void LevelIphone::onDropOnDogIdle(const std::string& dropped, const std::string& target) {
    engine::Log::info("onDropOnDogIdle: " + dropped + " Droped On : " + target);
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_apple00)) return;
    // The bite is heard half a second into the page, unlike the boy's, which sounds at once.
    delay(kEatSeconds, [this] { sound("eatapple"); });
    storyPage(6, false);
}
