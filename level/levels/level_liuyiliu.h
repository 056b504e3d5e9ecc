#pragma once
// Home: the husky wants a walk. The scissors from the cupboard cut the rope
// from the hook; the milk tea makes the sister bring out the collar; the rope
// tied to the collar and the collar given to the dog win. The door, the
// scissors to the dog, or the scissors in the wardrobe while clothes are in
// it, lose.
#include <string>

#include "UIQuillor/UI_LevelLiuYiLiu.h"
#include "level/level_script.h"

enum class LiuYiLiuStoryState { init = 0, gameover = 1, gameover2 = 2, gameover3 = 3, gamewin = 4 };

class LevelLiuYiLiu : public level::LevelScript<LevelLiuYiLiu, UIQuillor::UI_LevelLiuYiLiu, LiuYiLiuStoryState> {
public:
    using StoryState = LiuYiLiuStoryState;

    void onStart() override;
    void onOpenguizi(bool open);
    void onDropOnguizi(const std::string& dropped, const std::string& target);
    void onDropOnyigui(const std::string& dropped, const std::string& target);
    void isTrunOnChatou(bool on);
    void onDropOnDianShiJi(const std::string& dropped, const std::string& target);
    void onDropOnJieJie(const std::string& dropped, const std::string& target);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
    void onDropOnDoor(const std::string& dropped, const std::string& target);
    void onOpendoor(bool open);
    void onDropOnShengziWithXiangquan(const std::string& dropped, const std::string& target);
    void onDropOnGuaGou(const std::string& dropped, const std::string& target);

private:
    // Some of the skirts or the jeans still hang in the wardrobe.
    bool clothesInWardrobe() const;
};
