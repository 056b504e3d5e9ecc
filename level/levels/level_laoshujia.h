#pragma once
// A room with a mouse hole, a fridge, a cupboard, a socket, a television and
// the dog. The shrinking mushroom makes the dog small enough to call on the
// mice: the win, and the view pans to them. The poisonous mushroom from the
// fridge poisons the dog, and a tap on the mouse hole springs a trap: losses.
#include <string>

#include "UIQuillor/UI_LevelLaoShuJia.h"
#include "level/level_script.h"

enum class LaoShuJiaStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelLaoShuJia : public level::LevelScript<LevelLaoShuJia, UIQuillor::UI_LevelLaoShuJia, LaoShuJiaStoryState> {
public:
    using StoryState = LaoShuJiaStoryState;

    void onStart() override;
    void onOpenbingxiang(bool open);
    void onOpenguizi(bool open);
    void isTrunOnChatou(bool on);
    void onClickedLaoShuDong();
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);

    static constexpr double kTrapSeconds = 1.0;
    static constexpr double kPanSeconds = 1.2;
};
