#pragma once
// The little brother on the sofa, the sister nearby and the road clock. The
// camera to the sister and then the hardhat on the boy wins (she takes the
// picture); the hardhat before the camera, or the second clock tap, loses.
// Every ending pans to the left part.
#include <string>

#include "UIQuillor/UI_LevelDropFromHigh.h"
#include "level/level_script.h"

enum class DropFromHighStoryState { init = 0, gameover = 1, gamewin = 2, xiangjiready = 3 };

class LevelDropFromHigh
    : public level::LevelScript<LevelDropFromHigh, UIQuillor::UI_LevelDropFromHigh, DropFromHighStoryState> {
public:
    using StoryState = DropFromHighStoryState;
    // Road-clock taps counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onDropOnJieJieStand(const std::string& dropped, const std::string& target);
    void onDropOnDiDiSit(const std::string& dropped, const std::string& target);
    void onClickedOnRoadClock(int count);

    static constexpr double kPanSeconds = 0.75;
    // After the pan.
    static constexpr double kPictureSeconds = 2.0;

private:
    void panLeftLater();
};
