#pragma once
// The sister paints her self-portrait. The tape from the cupboard mends the
// easel; the milk tea makes her let go of the pen; the pen dipped into a
// paint gives a coloured pen, and that pen on the mended easel decides: blue
// wins, black or pink loses. Coming back from the left part while she still
// holds the pen loses too; all losses are one ending.
#include <string>

#include "UIQuillor/UI_LevelZiHuaXiang.h"
#include "level/level_script.h"

enum class ZiHuaXiangStoryState { init = 0, jiaodaiAdd = 1, gameover = 2, gameover2 = 3, gameover3 = 4, gamewin = 5 };

class LevelZiHuaXiang
    : public level::LevelScript<LevelZiHuaXiang, UIQuillor::UI_LevelZiHuaXiang, ZiHuaXiangStoryState> {
public:
    using StoryState = ZiHuaXiangStoryState;
    // The sister still holds the pen.
    bool isHoldHuabi = true;

    void onStart() override;
    void onSceneChanged() override;
    void onOpenguizi(bool open);
    void onDropOnJieJie(const std::string& dropped, const std::string& target);
    void onDropOnFenSe(const std::string& dropped, const std::string& target);
    void onDropOnHeiSe(const std::string& dropped, const std::string& target);
    void onDropOnLanSe(const std::string& dropped, const std::string& target);
    void onDropOnHuaJiaBroken(const std::string& dropped, const std::string& target);
    void onDropOnHuaJiaFixed(const std::string& dropped, const std::string& target);

private:
    void onPenIntoPaint(const std::string& dropped, int page);
};
