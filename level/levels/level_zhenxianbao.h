#pragma once
// The hole in the sofa: it shows once the player comes back into the middle.
// Mum (left) and the sister (right) find it when the player comes back from
// their side, unless kept busy: mum with the tea cup or the broom on the
// remote, for that visit only; the sister with the milk tea, for good. The
// remote switches the television on while the plug is in, which brings out
// the sewing kit; the kit on the hole wins.
#include <string>

#include "UIQuillor/UI_LevelZhenXianBao.h"
#include "level/level_script.h"

enum class ZhenXianBaoStoryState { init = 0, mamasitdown = 1, yaokongqi = 2, gameover = 3, gameover2 = 4, gamewin = 5 };

class LevelZhenXianBao
    : public level::LevelScript<LevelZhenXianBao, UIQuillor::UI_LevelZhenXianBao, ZhenXianBaoStoryState> {
public:
    using StoryState = ZhenXianBaoStoryState;
    // Mum, or the sister, will find the hole when the player comes back from her side.
    bool mamaWillFoundDerty = false;
    bool jiejieWillFoundDerty = false;

    void onStart() override;
    void onSceneChanged() override;
    void onDropOnBrokenHole(const std::string& dropped, const std::string& target);
    void onOpenguizi(bool open);
    void onDropOnguizi(const std::string& dropped, const std::string& target);
    void isTrunOnChatou(bool on);
    void onDropOnDianShiJi(const std::string& dropped, const std::string& target);
    void onDropOnMom(const std::string& dropped, const std::string& target);
    void onDropOnJieJie(const std::string& dropped, const std::string& target);
    void onDropOnYaoKongQi(const std::string& dropped, const std::string& target);
};
