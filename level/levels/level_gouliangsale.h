#pragma once
// A home where the dog food spills out of the bowl. Once it is on the floor,
// mother finds the mess when the player comes back to the middle part (the
// loss) unless she has been given tea since; sweeping the spilled food with
// the broom wins.
#include <string>

#include "UIQuillor/UI_LevelGouLiangSaLe.h"
#include "level/level_script.h"

enum class GouLiangSaLeStoryState { init = 0, eatgouliang = 1, mamasitdown = 2, gameover = 3, gamewin = 4 };

class LevelGouLiangSaLe
    : public level::LevelScript<LevelGouLiangSaLe, UIQuillor::UI_LevelGouLiangSaLe, GouLiangSaLeStoryState> {
public:
    using StoryState = GouLiangSaLeStoryState;
    // Mother will find the mess on the next return to the middle part.
    bool mamaWillFoundDerty = false;

    void onStart() override;
    void onSceneChanged() override;
    void onOpenbingxiang(bool open);
    void onDropOnBingXiang(const std::string& dropped, const std::string& target);
    void onOpenguizi(bool open);
    void onDropOnguizi(const std::string& dropped, const std::string& target);
    void onDropOngouliangwan(const std::string& dropped, const std::string& target);
    void onDropOnMom(const std::string& dropped, const std::string& target);
    void onDropOnGouLiangDiShang(const std::string& dropped, const std::string& target);

    static constexpr float kReleaseSeconds = 0.5f;

private:
    // A story page with the dropped item consumed and the block lifted 0.5 s later.
    void playStoryIndex(int index);
};
