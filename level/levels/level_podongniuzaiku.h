#pragma once
// A living room: the first piece of clothing given to the dog ends the level.
// The jeans come out ripped and trendy (a win); a skirt is only trouble.
#include <string>

#include "UIQuillor/UI_LevelPoDongNiuZaiKu.h"
#include "level/level_script.h"

enum class PoDongNiuZaiKuStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelPoDongNiuZaiKu
    : public level::LevelScript<LevelPoDongNiuZaiKu, UIQuillor::UI_LevelPoDongNiuZaiKu, PoDongNiuZaiKuStoryState> {
public:
    using StoryState = PoDongNiuZaiKuStoryState;

    void onStart() override;
    void onOpenguizi(bool open);
    void onDropOnguizi(const std::string& dropped, const std::string& target);
    void isTrunOnChatou(bool on);
    void onDropOnDianShiJi(const std::string& dropped, const std::string& target);
    void onDropOnMom(const std::string& dropped, const std::string& target);
    void onDropOnJieJie(const std::string& dropped, const std::string& target);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
};
