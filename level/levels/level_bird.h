#pragma once
// A park with pigeons and a boy walking his dog. The road clock grows the
// flower bed and, at its third tap, brings out the fruit for the birds;
// tapping the boy with the dog after he got the fruit wins, before it loses.
#include <string>

#include "UIQuillor/UI_LevelBird.h"
#include "level/level_script.h"

enum class BirdStoryState { init = 0, gameover = 1, gamewin = 2, geziready = 3 };

class LevelBird : public level::LevelScript<LevelBird, UIQuillor::UI_LevelBird, BirdStoryState> {
public:
    using StoryState = BirdStoryState;
    // Road-clock taps, counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onClickedOnBoyWithDog();
    void onDropOnBoyWithDog(const std::string& dropped, const std::string& target);

    static constexpr double kUnlockSeconds = 1.5;
    static constexpr double kPanSeconds = 0.5;
};
