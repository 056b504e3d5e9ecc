#pragma once
// A home with three bowls of water hidden in the fridge, the wardrobe and the
// cupboard. The dog drinks all three and pees; the puddle mopped, the storage
// jar opens for the win. Tapping the jar before the dog has peed, or before
// the puddle is mopped, loses.
#include <string>

#include "UIQuillor/UI_LevelChuWuGuan.h"
#include "level/level_script.h"

enum class ChuWuGuanStoryState { init = 0, dogSaNiao = 1, clearGouNiao = 2, gameover = 3, gamewin = 4 };

class LevelChuWuGuan : public level::LevelScript<LevelChuWuGuan, UIQuillor::UI_LevelChuWuGuan, ChuWuGuanStoryState> {
public:
    using StoryState = ChuWuGuanStoryState;
    // Waters the dog has drunk.
    int dogWaterNum = 0;

    void onStart() override;
    void onOpenbingxiang(bool open);
    void onOpenyigui(bool open);
    void onOpenguizi(bool open);
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
    void onDropOnGouNiao(const std::string& dropped, const std::string& target);
    void onClickedChuWuGuan();

    static constexpr int kWatersToPee = 3;
    static constexpr double kMatSeconds = 1.0;
    static constexpr float kMopBlockSeconds = 2.0f;
    static constexpr float kJarOpenSeconds = 1.25f;

private:
    bool isWater(const std::string& dropped) const;
};
