#pragma once
// A living room where the sister studies. The earphones taken off the toy bear
// and put on her let the dog have its squeaky toy: that wins. The toy before
// that, or the camera given to her, loses.
#include <string>

#include "UIQuillor/UI_LevelCanJiaoJi.h"
#include "level/level_script.h"

enum class CanJiaoJiStoryState { init = 0, gameover = 1, gamewin = 2, jiejiewitherji = 3 };

class LevelCanJiaoJi : public level::LevelScript<LevelCanJiaoJi, UIQuillor::UI_LevelCanJiaoJi, CanJiaoJiStoryState> {
public:
    using StoryState = CanJiaoJiStoryState;

    void onStart() override;
    void onOpenguizi(bool open);
    void isTrunOnChatou(bool on);
    void onClickedBear();
    void onDropOnBear(const std::string& dropped, const std::string& target);
    void onDropOnJieJieXueXi(const std::string& dropped, const std::string& target);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);

    static constexpr double kShutterSeconds = 1.0;
};
