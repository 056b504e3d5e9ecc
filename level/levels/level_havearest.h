#pragma once
// An uncle rests under an apple tree and the road clock lets time pass:
// every second tap ripens the apple by a stage, and the eighth lets the ripe
// apple fall, unless the apple was picked before. The fallen apple given to
// the uncle wins; the banana or the melon seeds lose; the apple picked early
// only feeds him.
#include <string>

#include "UIQuillor/UI_LevelHaveARest.h"
#include "level/level_script.h"

enum class HaveARestStoryState { init = 0, gameover = 1, gamewin = 2, clickedapple = 3 };

class LevelHaveARest : public level::LevelScript<LevelHaveARest, UIQuillor::UI_LevelHaveARest, HaveARestStoryState> {
public:
    using StoryState = HaveARestStoryState;
    // Road-clock taps counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onClickedOnRedApple();
    void onDropOnDashuSitDown(const std::string& dropped, const std::string& target);
};
