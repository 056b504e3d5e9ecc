#pragma once
// A kitchen: the frozen ham goes from the fridge into the microwave. With the
// microwave plugged in and its door shut, every tap on the wall clock is a
// tick; opening the door after exactly three ticks gives a thawed ham (the
// win), after four or more a burnt one (the loss).
#include <string>

#include "UIQuillor/UI_LevelBingXiangCangGou.h"
#include "level/level_script.h"

enum class BingXiangCangGouStoryState {
    init = 0,
    huotuichangInWeiBoLu = 1,
    gameover = 2,
    gameover2 = 3,
    gameover3 = 4,
    gamewin = 5
};

class LevelBingXiangCangGou : public level::LevelScript<LevelBingXiangCangGou, UIQuillor::UI_LevelBingXiangCangGou,
                                                        BingXiangCangGouStoryState> {
public:
    using StoryState = BingXiangCangGouStoryState;
    // Clock ticks made with the ham in, the plug on and the door shut.
    int huotuiInWeiboluTime = 0;

    void onStart() override;
    void onOpenbingxiang(bool open);
    void onDropOnBingXiang(const std::string& dropped, const std::string& target);
    void onOpenguizi(bool open);
    void onDropOnguizi(const std::string& dropped, const std::string& target);
    void onOpenWeiBoLu(bool open);
    void onDropOnweibolu(const std::string& dropped, const std::string& target);
    void isTrunOnChatou(bool on);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
    void onClickedClock(int count);

    static constexpr int kThawedTicks = 3;
};
