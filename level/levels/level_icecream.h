#pragma once
// An uncle wants an ice cream. The policeman swaps the coin for a coupon, the
// coupon buys a small ice cream from the machine (which then takes nothing
// more), and the mushroom makes the small one big. The big ice cream given to
// the uncle wins; the small one given to him, or the coin put into the
// machine, loses.
#include <string>

#include "UIQuillor/UI_LevelIceCream.h"
#include "level/level_script.h"

enum class IceCreamStoryState {
    init = 0,
    gameover = 1,
    gamewin = 2,
    duihuanquanready = 3,
    bingqilinready = 4,
    bingqilinbig = 5
};

class LevelIceCream : public level::LevelScript<LevelIceCream, UIQuillor::UI_LevelIceCream, IceCreamStoryState> {
public:
    using StoryState = IceCreamStoryState;

    void onStart() override;
    void onDropOnPolice(const std::string& dropped, const std::string& target);
    void onDropOndashuIceCream(const std::string& dropped, const std::string& target);
    void onDropOnIceCreamSmall(const std::string& dropped, const std::string& target);
    void onDropOnIcecreamMachine(const std::string& dropped, const std::string& target);

    static constexpr double kUnlockSeconds = 2.0;
    static constexpr double kPoofSeconds = 1.0;
};
