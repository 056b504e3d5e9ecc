/*
 * Runs a level with one winning ending and two side steps. Each drop handler accepts a single item
 * and ignores the rest. Side steps go through storyPage() and leave the level open, while the
 * repairman's item calls ending(), whose "t3" hook reports the win.
 */
#include "level/levels/level_audio.h"

#include "UIQuillor/UI_ContentAudio.h"
#include "UIQuillor/UI_UFOCom.h"
#include "UIQuillor/UI_boystand.h"
#include "UIQuillor/UI_fixerItem.h"
#include "UIQuillor/UI_yinxiangbrokenItem.h"

void LevelAudio::onStart() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    markPickable(*c.m_n135);
    markPickable(*c.m_n138);
    markPickable(*c.m_n126);
    markPickable(*c.m_n123);
    markPickable(*c.m_n125);
    c.m_n147->stateBangding();
    c.m_n147->onDropOn = bind(&LevelAudio::onDropOnBoy);
    c.m_n127->stateBangding();
    c.m_n127->onDropOn = bind(&LevelAudio::onDropOnFixer);
    c.m_n124->stateBangding();
    c.m_n124->onDropOn = bind(&LevelAudio::onDropOnAudioItem);
    hookEndings({"t3"}, {});
}

void LevelAudio::onDropOnAudioItem(const std::string& dropped, const std::string&) {
    if (isItem(dropped, m_UI_LevelCurrent->m_Content->m_n123)) storyPage(3, false);
}

void LevelAudio::onDropOnFixer(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n125)) return;
    sound("luan");
    ending(1, 2);
    // Runs although the level has ended, since delayed steps need only a live view.
    delay(kMusicSeconds, [this] {
        sound("guangchangwu");
        if (auto t = m_UI_LevelCurrent->m_Content->getTransition("t0")) t->play();
    });
}

void LevelAudio::onDropOnBoy(const std::string& dropped, const std::string&) {
    if (!isItem(dropped, m_UI_LevelCurrent->m_Content->m_n126)) return;
    storyPage(4, true);
    sound("UFOEffect");
    // The remote is a story step: the block holds while the UFO comes, then play goes on.
    delay(kUfoSeconds, [this] { m_UI_LevelCurrent->m_Content->m_n148->m_c1->setSelectedIndex(1); });
    // Releases the block taken by storyPage(4, true). At 2.1 s it leaves the UFO 1.1 s after its
    // page change.
    delay(kUfoUnlockSeconds, [this] { m_LevelController->unlockLevel(); });
}
