#pragma once
// A room with a fridge, a wardrobe, a socket and a safe with four shape
// slots; the ham the dog wants is locked in the safe. The four right shapes
// in the safe, the power on, the safe opened and the ham given to the dog
// wins; the polygon that belongs in the safe poisons the dog and loses. The
// second circle and the other polygon are decoys the dog takes.
#include <string>

#include "UIQuillor/UI_LevelJiHeJiGuan.h"
#include "level/level_script.h"

enum class JiHeJiGuanStoryState { init = 0, dogItem01 = 1, dogItem02 = 2, gameover = 3, gamewin = 4 };

class LevelJiHeJiGuan
    : public level::LevelScript<LevelJiHeJiGuan, UIQuillor::UI_LevelJiHeJiGuan, JiHeJiGuanStoryState> {
public:
    using StoryState = JiHeJiGuanStoryState;

    void onStart() override;
    void onOpenbingxiang(bool open);
    void onOpenbingxiangUp(bool open);
    void onOpenyigui(bool open);
    void isTrunOnChatou(bool on);
    void onOpenBaoXianGui(bool open);
    void canNotOpenBaoXianGui();
    void onDropOnBaoXianGui(const std::string& dropped, const std::string& target);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);

    static constexpr double kPoisonSeconds = 0.75;
};
