#pragma once
// A boy needs the toilet and the road clock lets time pass. The screwdriver
// takes the handle off a door; the handle fitted on the toilet before the
// second clock tap wins. That tap loses with the handle taken but not
// fitted, and loses another way when nothing was done.
#include <string>

#include "UIQuillor/UI_LevelDogInAir.h"
#include "level/level_script.h"

enum class DogInAirStoryState { init = 0, gameover = 1, gamewin = 2, luosiready = 3, bashouready = 4 };

class LevelDogInAir : public level::LevelScript<LevelDogInAir, UIQuillor::UI_LevelDogInAir, DogInAirStoryState> {
public:
    using StoryState = DogInAirStoryState;
    // Road-clock taps counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onDropOnBaShou01(const std::string& dropped, const std::string& target);
    void onDropOnWCItem(const std::string& dropped, const std::string& target);

    static constexpr double kUnscrewSeconds = 2.05;
    static constexpr double kPanSeconds = 0.75;
};
