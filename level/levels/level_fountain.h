#pragma once
// A girl stands by a fountain that sprays. The game's pause dialog offers,
// in this level only, a button that pauses the fountain; tapping the girl
// afterwards wins, tapping her while it sprays loses, and tapping the little
// boy loses another way. The wrench on the fountain is only a story page.
#include <string>

#include "UIQuillor/UI_LevelFountain.h"
#include "level/level_script.h"

enum class FountainStoryState { init = 0, gameover = 1, gamewin = 2, pengquanZanTing = 3 };

class LevelFountain : public level::LevelScript<LevelFountain, UIQuillor::UI_LevelFountain, FountainStoryState> {
public:
    using StoryState = FountainStoryState;

    void onStart() override;
    void OnPauseBtnClicked();
    void onClickedPausePengQuan();
    void onDropOnPengQuan(const std::string& dropped, const std::string& target);
    void onClickedOnGirl();
    void onClickedOnLittleBoy();

    static constexpr double kPanSeconds = 0.75;
};
