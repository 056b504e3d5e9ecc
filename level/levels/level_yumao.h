#pragma once
// The husky sits in a cage while mum sleeps. With the sister dealt with
// (sunglasses for her, or her glasses blacked with the marker) the hook may
// be tapped: the hat comes down with a feather, the feather makes mum turn
// over and the key under her opens the cage. Tapping mum, the marker on mum
// or on the sister, or the hook tapped too early lose.
#include <string>

#include "UIQuillor/UI_LevelYuMao.h"
#include "level/level_script.h"

enum class YuMaoStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelYuMao : public level::LevelScript<LevelYuMao, UIQuillor::UI_LevelYuMao, YuMaoStoryState> {
public:
    using StoryState = YuMaoStoryState;
    // The sister has the sunglasses, or her glasses are marked.
    bool jiejieWithMoJing = false;

    void onStart() override;
    void onClickedMaMaFanSheng2();
    void onDropOnMaMaFanSheng2(const std::string& dropped, const std::string& target);
    void onClickedGuaGouWithMaozi();
    void onDropOnGuaGouWithMaozi(const std::string& dropped, const std::string& target);
    void onDropOnLongzi(const std::string& dropped, const std::string& target);
    void onDropOnJieJieTingGe(const std::string& dropped, const std::string& target);
    void onDropOnYanJing(const std::string& dropped, const std::string& target);

    static constexpr double kTurnOverSeconds = 1.0;
    static constexpr double kFeatherSeconds = 2.0;
};
