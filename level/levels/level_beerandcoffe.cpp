/*
 * Lets each of three barrels hand out a cup and decides the level by where the cups are dropped. A
 * drop on m_n130 sets coffeready, which a drop on m_n121 reads after a delay to choose between win
 * and loss, while a drop on m_n131 loses outright. The second clock tap and two transition labels
 * switch m_n121 between its pages on the way.
 */
#include "level/levels/level_beerandcoffe.h"

#include "UIQuillor/UI_ContentBeerAndCoffe.h"
#include "UIQuillor/UI_dashuwithcar.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_dogidlestate02.h"
#include "UIQuillor/UI_dogidlestate03.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"

void LevelBeerAndCoffe::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n94->stateBangding();
    c.m_n94->onClicked = bind(&LevelBeerAndCoffe::onClickedOnRoadClock);
    c.m_n134->stateBangding();
    c.m_n134->onClicked = bind(&LevelBeerAndCoffe::onClickedTong01);
    c.m_n137->stateBangding();
    c.m_n137->onClicked = bind(&LevelBeerAndCoffe::onClickedTong02);
    c.m_n138->stateBangding();
    c.m_n138->onClicked = bind(&LevelBeerAndCoffe::onClickedTong03);
    c.m_n121->stateBangding();
    c.m_n121->onDropOn = bind(&LevelBeerAndCoffe::onDropOnDashuWithCar);
    c.m_n140->stateBangding();
    c.m_n140->onDropOn = bind(&LevelBeerAndCoffe::onDropOnDog);
    c.m_n130->stateBangding();
    c.m_n130->onDropOn = bind(&LevelBeerAndCoffe::onDropOnDog2);
    c.m_n131->stateBangding();
    c.m_n131->onDropOn = bind(&LevelBeerAndCoffe::onDropOnDog3);
    hookCarLabel("t2", "driverPos", &LevelBeerAndCoffe::callback_stopCar);
    hookCarLabel("t1", "stop", &LevelBeerAndCoffe::callback_stop2Car);
    hookEndings({"t3"}, {"t1", "t6"});
}

void LevelBeerAndCoffe::hookCarLabel(const char* transition, const char* label,
                                     void (LevelBeerAndCoffe::*callback)()) {
    auto t = m_UI_LevelCurrent->m_Content->getTransition(transition);
    // A content without this transition goes without the hook.
    if (!t) return;
    engine::Ref<LevelBeerAndCoffe> self(this);
    t->setHook(label, [self, callback] {
        // The reference and levelAlive() are both tested when the label plays, so a label reached
        // after the level is gone calls nothing.
        if (self && self->levelAlive()) (self.get()->*callback)();
    });
}

// The three cups are interchangeable: no drop target cares which barrel a cup came from.
bool LevelBeerAndCoffe::isCup(const std::string& dropped) const {
    auto& c = *m_UI_LevelCurrent->m_Content;
    return isItem(dropped, c.m_n144) || isItem(dropped, c.m_n150) || isItem(dropped, c.m_n151);
}

void LevelBeerAndCoffe::selectCarPage(int page) { m_UI_LevelCurrent->m_Content->m_n121->m_c1->setSelectedIndex(page); }

void LevelBeerAndCoffe::pour(const std::shared_ptr<UIQuillor::UI_beartong>& barrel,
                             const std::shared_ptr<UIQuillor::UI_bearbeiziitem>& cup) {
    sound("shuibei");
    barrel->m_c1->setSelectedIndex(1);
    cup->setVisible(false);
    // The level stays locked from here until the delayed step unlocks it, since the barrel keeps
    // its click listener for the whole pour.
    m_LevelController->lockLevel();
    delay(kPourSeconds, [this, barrel, cup] {
        cup->setVisible(true);
        cup->stateBangding();
        autoPick(cup);
        barrel->m_c1->setSelectedIndex(0);
        // Each barrel pours once.
        barrel->removeEventListeners();
        m_LevelController->unlockLevel();
    });
}

void LevelBeerAndCoffe::onClickedTong01() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    pour(c.m_n134, c.m_n144);
}

void LevelBeerAndCoffe::onClickedTong02() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    pour(c.m_n137, c.m_n150);
}

void LevelBeerAndCoffe::onClickedTong03() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    pour(c.m_n138, c.m_n151);
}

void LevelBeerAndCoffe::onDropOnDog(const std::string& dropped, const std::string&) {
    if (!isCup(dropped)) return;
    m_LevelController->playStoryIndex();
    // Only a transition plays here. mStoryState stays as it was, so a cup given to this dog
    // doesn't make a later cup for m_n121 win.
    if (auto t = m_UI_LevelCurrent->m_Content->getTransition("t4")) t->play();
}

void LevelBeerAndCoffe::onDropOnDog2(const std::string& dropped, const std::string&) {
    if (!isCup(dropped)) return;
    m_LevelController->playStoryIndex();
    if (auto t = m_UI_LevelCurrent->m_Content->getTransition("t5")) t->play();
    mStoryState = StoryState::coffeready;
}

void LevelBeerAndCoffe::onDropOnDog3(const std::string& dropped, const std::string&) {
    if (isCup(dropped)) ending(-2, 4);
}

void LevelBeerAndCoffe::onDropOnDashuWithCar(const std::string& dropped, const std::string&) {
    if (!isCup(dropped)) return;
    m_LevelController->playStoryIndex();
    selectCarPage(2);
    m_LevelController->lockLevel();
    delay(kDecisionSeconds, [this] {
        // The state is read when the delay fires, not at the drop. With coffeready the car stays
        // on page 2 and wins; in the other case it goes on to page 3 and loses.
        if (mStoryState == StoryState::coffeready) {
            sound("shache");
            ending(1, 2);
        } else {
            sound("shaozi");
            selectCarPage(3);
            ending(-1, 1);
        }
    });
}

void LevelBeerAndCoffe::onClickedOnRoadClock(int) {
    sound("clockDi");
    // Tap 1 gives 1 and returns, tap 2 goes on, tap 3 gives 3 and returns, so the car is brought
    // in once.
    if (++clocktime != 2) return;
    delay(kPanSeconds, [this] { panLeft(); });
    storyPage(3, false);
    selectCarPage(1);
    sound("shache");
}

// Called from the driverPos label of t2, so the page changes at that point of the animation and
// not after a fixed delay.
void LevelBeerAndCoffe::callback_stopCar() { selectCarPage(0); }

void LevelBeerAndCoffe::callback_stop2Car() { selectCarPage(4); }
