#pragma once
// The cushion: as soon as the player leaves the middle part, the husky bites
// the cushion on the sofa to pieces. Coming back from the right with it torn
// loses; coming back from the left does not, and the sewing kit mends it and
// wins. No scene prop is bound: the torn cushion and the bin take drops
// through listeners of the level's own.
#include <string>

#include "UIQuillor/UI_LevelZhenTou.h"
#include "level/level_script.h"

enum class ZhenTouStoryState { init = 0, bitePillow = 1, gameOver = 2 };

class LevelZhenTou : public level::LevelScript<LevelZhenTou, UIQuillor::UI_LevelZhenTou, ZhenTouStoryState> {
public:
    using StoryState = ZhenTouStoryState;

    void onStart() override;
    void onSceneChanged() override;
    void onDropOnLaJiTong(const std::string& dropped, const std::string& target);
    void onDropOnBaoZhenBroken(const std::string& dropped, const std::string& target);

protected:
    bool keepsPackageStoryPage() const override { return true; }
};
