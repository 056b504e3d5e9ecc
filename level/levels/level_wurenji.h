#pragma once
// Mum looks for the key of the safe; a drone can fetch it. The remote from
// the cupboard turns the television on (with its plug on) and brings out the
// helipad, which goes on its spot. The drone's remote goes to the boy, then
// the battery: with the helipad in place the drone brings the key, without it
// the drone crashes (the loss). The key given to mum wins and the safe opens.
#include <string>

#include "UIQuillor/UI_LevelWuRenJi.h"
#include "level/level_script.h"

enum class WuRenJiStoryState { init = 0, wurenjiReady = 1, gameover = 2, gamewin = 3 };

class LevelWuRenJi : public level::LevelScript<LevelWuRenJi, UIQuillor::UI_LevelWuRenJi, WuRenJiStoryState> {
public:
    using StoryState = WuRenJiStoryState;
    // The boy holds the drone's remote.
    bool isHoldYaoKongQi = false;

    void onStart() override;
    void onOpenguizi(bool open);
    void isTrunOnChatou(bool on);
    void onDropOnDianShiJi(const std::string& dropped, const std::string& target);
    void onDropOnIdleDog(const std::string& dropped, const std::string& target);
    void onDropOnBoyStand(const std::string& dropped, const std::string& target);
    void onDropOnBoyWithWuRenJiYaokong(const std::string& dropped, const std::string& target);
    void onDropOnMaMaYaoshi(const std::string& dropped, const std::string& target);
    void onDropOnTingJiPing(const std::string& dropped, const std::string& target);
    // Nothing binds these two: the safe is turned by the winning drop.
    void onDropOnBaoXianXiang2(const std::string& dropped, const std::string& target);
    void onOpenBaoXianXiang2(bool open);

    static constexpr double kPanSeconds = 0.75;
    static constexpr double kSafeSeconds = 1.0;
};
