#pragma once
// The weather forecast: the husky eats the shrinking mushroom and lets go of
// the remote, which steps the television through three channels while the
// plug is in. Going out to the left decides by the channel shown last: one
// has the forecast and wins, the other two lose. The poison mushroom from the
// cupboard loses at once.
#include <string>

#include "UIQuillor/UI_LevelTianQiYuGao.h"
#include "level/level_script.h"

enum class TianQiYuGaoStoryState { init = 0, gameover = 1, gameover2 = 2, gamewin = 3 };

class LevelTianQiYuGao
    : public level::LevelScript<LevelTianQiYuGao, UIQuillor::UI_LevelTianQiYuGao, TianQiYuGaoStoryState> {
public:
    using StoryState = TianQiYuGaoStoryState;
    // Remote drops the television took.
    int times = 0;

    void onStart() override;
    void onSceneChanged() override;
    void onOpenguizi(bool open);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
    void isTrunOnChatou(bool on);
    void onDropOnDianShiJi(const std::string& dropped, const std::string& target);
};
