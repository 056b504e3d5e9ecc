#pragma once
// A humming street. The sister takes the gold into the shop (a short walk to
// the left, nothing decided); the item in the manhole opens the drain. The
// third road-clock tap lets time pass: with the drain open the level is won,
// otherwise the live water zaps and it is lost. The later of the two drops
// decides.
#include <string>

#include "UIQuillor/UI_LevelDaoDian.h"
#include "level/level_script.h"

enum class DaoDianStoryState { init = 0, gameover = 1, gamewin = 2, liugouready = 3, fangshuiready = 4 };

class LevelDaoDian : public level::LevelScript<LevelDaoDian, UIQuillor::UI_LevelDaoDian, DaoDianStoryState> {
public:
    using StoryState = DaoDianStoryState;

    int clocktime = 0;

    void onStart() override;
    void onDropOnSisiter(const std::string& dropped, const std::string& target);
    void onDropOnHuaWuLiXueJianSheng(const std::string& dropped, const std::string& target);
    void onClickedOnRoadClock(int count);

    static constexpr double kHumSeconds = 0.5;
    static constexpr double kDoorSeconds = 0.75;
    static constexpr double kSisterPanSeconds = 2.5;
    static constexpr double kSisterDoneSeconds = 5.0;
    static constexpr double kEndPanSeconds = 0.75;
    static constexpr double kZapSeconds = 2.0;
};
