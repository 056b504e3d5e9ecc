#pragma once
// The sister sits in the hot sun. Poster 1 to the boy brings poster 2;
// poster 2 over poster 4 makes poster 3; poster 3 to the dog pans left and
// brings out the sprayer; the sprayer on the sister wins. Tapping the boy,
// or the second road-clock tap, loses.
#include <string>

#include "UIQuillor/UI_LevelFangShai.h"
#include "level/level_script.h"

enum class FangShaiStoryState { init = 0, gameover = 1, gamewin = 2, sunready = 3, sisiterready = 4, shopready = 5 };

class LevelFangShai : public level::LevelScript<LevelFangShai, UIQuillor::UI_LevelFangShai, FangShaiStoryState> {
public:
    using StoryState = FangShaiStoryState;
    // Road-clock taps counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onDropOnN113(const std::string& dropped, const std::string& target);
    void onDropOnIdleDog(const std::string& dropped, const std::string& target);
    void onClickedOnBoy();
    void onDropOnBoy(const std::string& dropped, const std::string& target);
    void onDropOnSisiter(const std::string& dropped, const std::string& target);

    static constexpr double kPosterSeconds = 1.2;
    static constexpr double kPanSeconds = 2.6;
    // After the pan.
    static constexpr double kSprayerSeconds = 0.6;
};
