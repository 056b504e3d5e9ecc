/*
 * Runs a chain of exchanges in which each drop handler reacts to particular items and ignores the
 * rest. Progress depends on which item the player holds: mStoryState is recorded along the way,
 * but no handler here branches on it. Steps that open a page with true lift the input block
 * themselves after kUnlockSeconds, while the mushroom step passes false and leaves that to the
 * page.
 */
#include "level/levels/level_icecream.h"

#include "UIQuillor/UI_ContentIceCream.h"
#include "UIQuillor/UI_dashubingqilin.h"
#include "UIQuillor/UI_icecreamItem.h"
#include "UIQuillor/UI_icecreammachine.h"
#include "UIQuillor/UI_policemanstand.h"

void LevelIceCream::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n120);
    markPickable(*c.m_n118);
    markPickable(*c.m_n111);
    markPickable(*c.m_n112);
    markPickable(*c.m_n124);
    c.m_n115->stateBangding();
    c.m_n115->onDropOn = bind(&LevelIceCream::onDropOnPolice);
    c.m_n114->stateBangding();
    c.m_n114->onDropOn = bind(&LevelIceCream::onDropOndashuIceCream);
    // m_n112 is an item and a drop target at once: it can be carried to the uncle or stay in place
    // to be enlarged by the mushroom.
    c.m_n112->stateBangding();
    c.m_n112->onDropOn = bind(&LevelIceCream::onDropOnIceCreamSmall);
    c.m_n113->stateBangding();
    c.m_n113->onDropOn = bind(&LevelIceCream::onDropOnIcecreamMachine);
    hookEndings({"t6"}, {"t3", "t5"});
}

void LevelIceCream::onDropOnPolice(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n120)) return;
    storyPage(3, true);
    mStoryState = StoryState::duihuanquanready;
    delay(kUnlockSeconds, [this] { m_LevelController->unlockLevel(); });
}

void LevelIceCream::onDropOnIcecreamMachine(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (isItem(dropped, c.m_n120)) {
        // The coin belongs to the policeman; put in here it ends the level at once, without a
        // coupon step.
        ending(-1, 1);
    } else if (isItem(dropped, c.m_n118)) {
        storyPage(5, true);
        mStoryState = StoryState::bingqilinready;
        delay(kUnlockSeconds, [this] {
            m_LevelController->unlockLevel();
            // One ice cream per coupon: the machine takes no further drop.
            m_UI_LevelCurrent->m_Content->m_n113->removeEventListeners();
        });
    }
}

void LevelIceCream::onDropOnIceCreamSmall(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    if (!isItem(dropped, c.m_n111)) return;
    // m_n122 is made opaque now and hidden again after kPoofSeconds, so it covers the change of
    // size.
    c.m_n122->setAlpha(1);
    storyPage(6, false);
    mStoryState = StoryState::bingqilinbig;
    delay(kPoofSeconds, [this] {
        // The small ice cream may have been picked up since (the block lifts
        // after 0.5 s): only what still stands in the scene is hidden.
        auto& content = *m_UI_LevelCurrent->m_Content;
        if (!content.m_n122->isDisposed()) content.m_n122->setVisible(false);
        if (!content.m_n112->isDisposed()) content.m_n112->setVisible(false);
    });
}

void LevelIceCream::onDropOndashuIceCream(const std::string& dropped, const std::string&) {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // The big ice cream wins and the small one loses; other items match neither test and have no
    // effect.
    if (isItem(dropped, c.m_n124))
        ending(1, 2);
    else if (isItem(dropped, c.m_n112))
        ending(-2, 4);
}
