#pragma once
// A sunset street with the sister in a skirt. The rain cloud dropped on the
// sun makes the cloud ready; the second road-clock tap decides: with the
// cloud over the sun it wins, without it the sister gets sunburnt.
#include <string>

#include "UIQuillor/UI_LevelBeautifulGirl.h"
#include "level/level_script.h"

enum class BeautifulGirlStoryState { init = 0, gameover = 1, gamewin = 2, cloudyready = 3 };

class LevelBeautifulGirl
    : public level::LevelScript<LevelBeautifulGirl, UIQuillor::UI_LevelBeautifulGirl, BeautifulGirlStoryState> {
public:
    using StoryState = BeautifulGirlStoryState;
    // Road-clock taps, counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onDropOnSunSet(const std::string& dropped, const std::string& target);

    static constexpr double kWinPanSeconds = 0.45;
    static constexpr double kLosePanSeconds = 1.5;
};
