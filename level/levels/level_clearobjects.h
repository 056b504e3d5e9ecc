#pragma once
// A big rock in the road. The stick on the old phone makes a hammer that
// cracks the rock; the second road-clock tap then wins, and loses with the
// rock unbroken. A balloon blown up with the pump and given to the dog loses.
#include <string>

#include "UIQuillor/UI_LevelClearObjects.h"
#include "level/level_script.h"

enum class ClearObjectsStoryState { init = 0, gameover = 1, gamewin = 2, nokiaready = 3 };

class LevelClearObjects
    : public level::LevelScript<LevelClearObjects, UIQuillor::UI_LevelClearObjects, ClearObjectsStoryState> {
public:
    using StoryState = ClearObjectsStoryState;
    // Pump strokes so far.
    int qiqiuTime = 0;
    // Road-clock taps, counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onDropOnNokia(const std::string& dropped, const std::string& target);
    void onDropOnRock(const std::string& dropped, const std::string& target);
    void onDropOnDog(const std::string& dropped, const std::string& target);
    void onClickedOnDaqitong();
    void onClickedOnQiqiuItem();
    void onClickedOnRoadClock(int count);

    static constexpr double kCrackSeconds = 0.75;
    static constexpr double kPanSeconds = 0.75;
    // The strokes that show the balloon, and the one that bursts it.
    static constexpr int kFirstBalloonStroke = 5;
    static constexpr int kBurstStroke = 7;
};
