#pragma once
// A living room: the gum lies in the cupboard. The gum given to the boy ends
// the level: it wins once the plastic bag is in the bin, and loses before.
#include <string>

#include "UIQuillor/UI_LevelKouXiangTang.h"
#include "level/level_script.h"

enum class KouXiangTangStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelKouXiangTang
    : public level::LevelScript<LevelKouXiangTang, UIQuillor::UI_LevelKouXiangTang, KouXiangTangStoryState> {
public:
    using StoryState = KouXiangTangStoryState;
    // The plastic bag has gone into the bin.
    bool isSuLiaoDaiOnLaJiTong = false;

    void onStart() override;
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
    void onDropOnBoySitOnShaFa(const std::string& dropped, const std::string& target);
    void onDropOnLaJiTong(const std::string& dropped, const std::string& target);
    void onOpenguizi(bool open);
    void isTrunOnChatou(bool on);

    static constexpr double kChewSeconds = 1.4;
};
