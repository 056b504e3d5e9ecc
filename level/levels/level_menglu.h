#pragma once
// A street by day with the sister in a skirt. Three taps on the road clock
// bring the night, and then the shop opens; the coin buys the jeans, and the
// road light tapped once she wears them wins. Tapped any earlier, it loses.
#include <string>

#include "UIQuillor/UI_LevelMengLu.h"
#include "level/level_script.h"

enum class MengLuStoryState { init = 0, gameover = 1, gamewin = 2, sunready = 3, sisiterready = 4, shopready = 5 };

class LevelMengLu : public level::LevelScript<LevelMengLu, UIQuillor::UI_LevelMengLu, MengLuStoryState> {
public:
    using StoryState = MengLuStoryState;
    // The level's own count of road-clock taps.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onClickedOnRoadLight();
    void onDropOnShop(const std::string& dropped, const std::string& target);
    void onDropOnSisiter(const std::string& dropped, const std::string& target);
    void startnightCallback();

    static constexpr double kShopOpensSeconds = 1.5;
    static constexpr double kPanSeconds = 0.75;
};
