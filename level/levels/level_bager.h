#pragma once
// A hot street with a cheater. The boy swaps his voucher for the money; the
// ice-cream machine takes the voucher or the gold only with its plug on; the
// hot dog takes an ice cream. The mushroom given to the dog makes it big and
// wins; the gold or the odd mushroom given to the cheater loses.
#include <string>

#include "UIQuillor/UI_LevelBager.h"
#include "level/level_script.h"

enum class BagerStoryState { init = 0, gameover = 1, gamewin = 2, dogready = 3, duihuanquanready = 4, jinbiready = 5 };

class LevelBager : public level::LevelScript<LevelBager, UIQuillor::UI_LevelBager, BagerStoryState> {
public:
    using StoryState = BagerStoryState;

    bool mBingQiLingOn = false;

    void onStart() override;
    void isTrunOnChatou(bool on);
    void onDropOnBoyForExchange(const std::string& dropped, const std::string& target);
    void onDropOnDogBig(const std::string& dropped, const std::string& target);
    void onDropOnBagger(const std::string& dropped, const std::string& target);
    void onDropOnDogIceCream(const std::string& dropped, const std::string& target);
    void onDropOnIcecreamMachine(const std::string& dropped, const std::string& target);

    static constexpr double kUfoSeconds = 1.5;
};
