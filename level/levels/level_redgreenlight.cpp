/*
 * Counts taps down from 60 on one button and ends the level at zero, while the other button loses
 * at once. Near the end changePosition may exchange the buttons after a counted tap, so a player
 * tapping one spot can hit the wrong one.
 */
#include "level/levels/level_redgreenlight.h"

#include <string>

#include "UIQuillor/UI_Button1.h"
#include "UIQuillor/UI_Button2.h"
#include "UIQuillor/UI_ContentRedGreenLight.h"
#include "UIQuillor/UI_RedGreenLight.h"
#include "UIQuillor/UI_UILevel.h"
#include "engine/random.h"

void LevelRedGreenLight::onStart() {
    auto& hud = *m_UI_LevelCurrent->m_UI;
    hud.m_n14->setVisible(false);
    hud.m_BackPack->setVisible(false);
    auto& c = *m_UI_LevelCurrent->m_Content;
    c.m_n132->onClick().add(bind(&LevelRedGreenLight::onClickedLoseButton));
    c.m_n133->onClick().add(bind(&LevelRedGreenLight::onClickedCountButton));
    hookEndings({"t2"}, {"t1"});
}

void LevelRedGreenLight::onClickedCountButton() {
    sound("x");
    auto& c = *m_UI_LevelCurrent->m_Content;
    --count;
    c.m_n134->setText(std::to_string(count));
    // The 51st tap leaves 9 and is the first that may swap the buttons. The 59th leaves 1 and is
    // the last, since the 60th leaves 0 and returns with the win before the draw.
    if (count <= kSwapFromCount) {
        if (count == 0) {
            c.m_n112->m_c1->setSelectedIndex(1);
            ending(1, 2);
            return;
        }
        if (engine::Random::range(0, 100) > 50) changePosition();
    }
    if (auto t = c.m_n112->getTransition("t0")) t->play();
}

void LevelRedGreenLight::onClickedLoseButton() {
    sound("x");
    delay(kBrakeSeconds, [this] { sound("shache"); });
    ending(-1, 1);
}

void LevelRedGreenLight::changePosition() {
    auto& c = *m_UI_LevelCurrent->m_Content;
    // Both coordinates are saved first because the next line overwrites them. The listeners stay
    // with their buttons.
    const float x = c.m_n132->x(), y = c.m_n132->y();
    c.m_n132->setXY(c.m_n133->x(), c.m_n133->y());
    c.m_n133->setXY(x, y);
}
