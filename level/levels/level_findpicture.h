#pragma once
// The timed level: a wall of wolf heads with five husky heads among them, and
// a sixth in the countdown panel. All six tapped within 20 seconds wins; the
// countdown reaching 0 first loses. No backpack here.
#include <string>

#include "UIQuillor/UI_LevelFindPicture.h"
#include "level/level_script.h"

namespace UIQuillor {
class UI_touxiangErHa;
}

enum class FindPictureStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelFindPicture
    : public level::LevelScript<LevelFindPicture, UIQuillor::UI_LevelFindPicture, FindPictureStoryState> {
public:
    using StoryState = FindPictureStoryState;
    // Husky heads found.
    int dogSelected = 0;
    // The sixth head was found; the countdown stops after its next tick.
    bool breakOut = false;
    // Seconds left.
    int TotalTime = 20;

    void onStart() override;
    void onClickedOnErHa(UIQuillor::UI_touxiangErHa* head);

    static constexpr int kHeads = 6;
    static constexpr double kWolfSeconds = 1.5;

private:
    // The countdown: one tick a second until the loss, or until the first
    // tick after the sixth find. It dies with the script.
    void startTime();
    void tick();
    void showTime();
    void showFound();
};
