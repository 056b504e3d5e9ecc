#pragma once
// The sister's trick with the dog eggs: each of three taps moves an egg to
// the table; after the third the view returns to the middle and the trick
// plays, and the table eggs become tappable. The fourth egg then wins, a
// table egg loses.
#include <string>

#include "UIQuillor/UI_LevelMagicSister.h"
#include "level/level_script.h"

namespace UIQuillor {
class UI_dogegg;
}

enum class MagicSisterStoryState {
    init = 0,
    huotuichangInWeiBoLu = 1,
    gameover = 2,
    gameover2 = 3,
    gameover3 = 4,
    gamewin = 5
};

class LevelMagicSister
    : public level::LevelScript<LevelMagicSister, UIQuillor::UI_LevelMagicSister, MagicSisterStoryState> {
public:
    using StoryState = MagicSisterStoryState;
    // Eggs moved to the table so far.
    int dogOnTableNum = 0;

    void onStart() override;
    void onClickedOnDogEgg(UIQuillor::UI_dogegg* egg);
    void onClickedOnTableDogEgg(UIQuillor::UI_dogegg* egg);

    static constexpr double kPanBackSeconds = 0.5;
    static constexpr double kTrickSeconds = 2.5;
    static constexpr double kTableEggsSeconds = 3.0;
    static constexpr float kWinSeconds = 1.5f;

private:
    // The fourth egg was tapped: the win page follows; the table eggs no longer react.
    bool m_winPending = false;
};
