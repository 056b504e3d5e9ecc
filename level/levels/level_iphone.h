#pragma once
// A living room: the sister wants a phone. The apple on the logo-less phone
// brings out the phone with its logo, which given to the sister wins; the
// banana or the coconut fed to the boy loses. The apple "apple00" is eaten
// by the boy or the dog without ending anything.
#include <string>

#include "UIQuillor/UI_LevelIphone.h"
#include "level/level_script.h"

enum class IphoneStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelIphone : public level::LevelScript<LevelIphone, UIQuillor::UI_LevelIphone, IphoneStoryState> {
public:
    using StoryState = IphoneStoryState;

    void onStart() override;
    void onDropOnDogIdle(const std::string& dropped, const std::string& target);
    void onDropOnBoySitOnShaFa(const std::string& dropped, const std::string& target);
    void onDropOnJieJieWantIphone(const std::string& dropped, const std::string& target);
    void onDropOnJieJieThing(const std::string& dropped, const std::string& target);
    void onDropOnNoLogoIphone(const std::string& dropped, const std::string& target);

    static constexpr double kCoconutLossSeconds = 0.5;
    static constexpr double kPanSeconds = 0.8;
    static constexpr double kShitSeconds = 0.8;
    static constexpr double kEatSeconds = 0.5;

private:
    // The sister's two props take the same drops.
    void onDropOnSister(const std::string& dropped);
};
