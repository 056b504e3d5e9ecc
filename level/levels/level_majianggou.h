#pragma once
// The boy, the husky and a mahjong tile. Say hi to the boy (one tap) and the
// tile given to the husky wins; the tile before that, or a second tap on the
// boy, loses.
#include <string>

#include "UIQuillor/UI_LevelMaJiangGou.h"
#include "level/level_script.h"

enum class MaJiangGouStoryState { init = 0, kuangxiaoshi = 1, boyqiangqiang = 2, gameover = 3, gamewin = 4 };

class LevelMaJiangGou : public level::LevelScript<LevelMaJiangGou, UIQuillor::UI_LevelMaJiangGou, MaJiangGouStoryState> {
public:
    using StoryState = MaJiangGouStoryState;
    // Taps on the boy.
    int clickedtimes = 0;

    void onStart() override;
    void onClickedBoy();
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);

    static constexpr double kPanSeconds = 0.1;
};
