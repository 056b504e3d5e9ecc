#pragma once
// A tap race at the traffic light, without items. Sixty taps on the counting
// button turn the light green and win; the other button brakes and loses.
// During the last nine taps the two buttons may swap places.
#include "UIQuillor/UI_LevelRedGreenLight.h"
#include "level/level_script.h"

enum class RedGreenLightStoryState { init = 0, gameover = 1, gamewin = 2, sunready = 3, sisiterready = 4, shopready = 5 };

class LevelRedGreenLight
    : public level::LevelScript<LevelRedGreenLight, UIQuillor::UI_LevelRedGreenLight, RedGreenLightStoryState> {
public:
    using StoryState = RedGreenLightStoryState;
    // Taps left on the counting button.
    int count = 60;

    void onStart() override;
    void onClickedCountButton();
    void onClickedLoseButton();
    // Each of the two buttons takes the other's place.
    void changePosition();

    static constexpr int kSwapFromCount = 9;
    static constexpr double kBrakeSeconds = 1.25;
};
