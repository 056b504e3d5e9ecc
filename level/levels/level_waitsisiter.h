#pragma once
// Waiting for the sister in the street. The pesky thing on the pavement can go
// into the manhole; the third tap on the road clock brings the sister, who
// arrives safely if it went, and trips over it if it did not.
#include <string>

#include "UIQuillor/UI_LevelWaitSisiter.h"
#include "level/level_script.h"

enum class WaitSisiterStoryState { init = 0, gameover = 1, gamewin = 2, jinggaiready = 3 };

class LevelWaitSisiter
    : public level::LevelScript<LevelWaitSisiter, UIQuillor::UI_LevelWaitSisiter, WaitSisiterStoryState> {
public:
    using StoryState = WaitSisiterStoryState;
    // Clock taps seen by the script (the clock's own count only goes to the log).
    int clocktime = 0;

    void onStart() override;
    void onDropOnHuaWuLiXueJianSheng(const std::string& dropped, const std::string& target);
    void onClickedOnRoadClock(int count);
};
