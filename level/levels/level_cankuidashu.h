#pragma once
// Level 1: a street where an uncle eats a banana. Giving him the notice sign
// and then going right wins; going right twice without it, or coming back
// from the left without it, loses. The pans decide, not the drops.
#include <string>

#include "UIQuillor/UI_LevelCanKuiDaShu.h"
#include "level/level_script.h"

class LevelCanKuiDaShu;

enum class CanKuiDaShuStoryState { init = 0, gameover = 1, gamewin = 2, noticeready = 3, gameover2 = 4 };

class LevelCanKuiDaShu
    : public level::LevelScript<LevelCanKuiDaShu, UIQuillor::UI_LevelCanKuiDaShu, CanKuiDaShuStoryState> {
public:
    using StoryState = CanKuiDaShuStoryState;
    // Visits to the right part made before the notice was given.
    int comeTimes = 0;

    void onStart() override;
    void onSceneChanged() override;
    void onDropOnDashuEatBananer(const std::string& dropped, const std::string& target);

    static constexpr double kPanBackSeconds = 0.75;
    static constexpr double kWhistleSeconds = 0.5;
};
