#pragma once
// Home: the boy owes money on an IOU. The mask given to the sister keeps her
// quiet, and then the shoe with the money pays the boy's debt and wins; the
// shoe before the mask, the lipstick and the printed money lose. The IOU
// brings the printed money out; the husky takes the tea cup and the tape
// without ending anything.
#include <string>

#include "UIQuillor/UI_LevelQianTiao.h"
#include "level/level_script.h"

enum class QianTiaoStoryState { init = 0, kouzhao = 1, gameover = 2, gamewin = 3 };

class LevelQianTiao : public level::LevelScript<LevelQianTiao, UIQuillor::UI_LevelQianTiao, QianTiaoStoryState> {
public:
    using StoryState = QianTiaoStoryState;

    void onStart() override;
    void onOpenguizi(bool open);
    void onDropOnIdleDog(const std::string& dropped, const std::string& target);
    void onDropOnBoyStand(const std::string& dropped, const std::string& target);
    void onDropOnJieJieSitIdle(const std::string& dropped, const std::string& target);

    static constexpr double kMoneySeconds = 1.25;
    static constexpr double kFirstPanSeconds = 0.25;
    static constexpr double kSecondPanSeconds = 0.75;

private:
    // An ending on the boy, shown from the left part.
    void endAndPanLeft(int achievementIndex, int page);
};
