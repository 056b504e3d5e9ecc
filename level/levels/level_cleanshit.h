#pragma once
// A street with four rubbish bins. The first road-clock tap brings the dog
// and its poop; the paper wraps the poop and the wrapped poop belongs in the
// black bin. Another bin, tapping the poop, coming back to the middle while
// it lies unwrapped, or the tenth clock tap loses.
#include <string>

#include "UIQuillor/UI_LevelCleanShit.h"
#include "level/level_script.h"

enum class CleanShitStoryState { init = 0, gameover = 1, gamewin = 2, shitready = 3, shitcleaned = 4 };

class LevelCleanShit : public level::LevelScript<LevelCleanShit, UIQuillor::UI_LevelCleanShit, CleanShitStoryState> {
public:
    using StoryState = CleanShitStoryState;
    // Road-clock taps, counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onSceneChanged() override;
    void onClickedOnRoadClock(int count);
    void onClickedOnShit();
    void onDropOnShitp(const std::string& dropped, const std::string& target);
    void onDropOnBlack(const std::string& dropped, const std::string& target);
    void onDropOnBlue(const std::string& dropped, const std::string& target);
    void onDropOnGreen(const std::string& dropped, const std::string& target);
    void onDropOnRed(const std::string& dropped, const std::string& target);
    // The dog comes and leaves its poop, under the input block.
    void InitStage();
    // Coming back to the middle while the poop lies unwrapped loses.
    void qingjiegongShit();

    static constexpr double kShitSeconds = 1.3;
    static constexpr double kArrivalUnlockSeconds = 3.0;
    static constexpr double kWrapSeconds = 1.85;
    static constexpr double kSweeperSeconds = 1.0;
    static constexpr int kLastClockTap = 10;

private:
    void wrongBin(const std::string& dropped);
};
