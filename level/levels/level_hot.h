#pragma once
// A hot day. The dog snaps when tapped before it got the ham (a loss); the
// wrench fixes the fountain. The second road-clock tap lets time pass and pans
// right: with the fountain fixed it splashes and the level is won, otherwise
// it is lost. The later of the two drops decides.
#include <string>

#include "UIQuillor/UI_LevelHot.h"
#include "level/level_script.h"
#include "ui/event.h"

enum class HotStoryState { init = 0, gameover = 1, gamewin = 2, banshouready = 3, fixpengquan = 4 };

class LevelHot : public level::LevelScript<LevelHot, UIQuillor::UI_LevelHot, HotStoryState> {
public:
    using StoryState = HotStoryState;

    int clocktime = 0;

    void onStart() override;
    void clickedDog();
    void onDropOnDog(const std::string& dropped, const std::string& target);
    void onDropOnPengQuan(const std::string& dropped, const std::string& target);
    void onClickedOnRoadClock(int count);

    static constexpr double kHamSeconds = 2.0;
    static constexpr double kPanSeconds = 0.75;
    static constexpr double kFountainStepSeconds = 0.75;

private:
    // The dog's own tap listener, removed when it gets the ham.
    ui::EventListener::Token m_clickedDog;
};
