#pragma once
// A street where aunties hand out leaflets. The leaflets and the broom only
// make the people (and the manhole) react; the alien remote given to the boy
// calls a UFO and wins; a leaflet given to the boy or to the dog loses.
#include <string>

#include "UIQuillor/UI_LevelADS.h"
#include "level/level_script.h"

enum class ADSStoryState { init = 0, gameover = 1, gamewin = 2, sunready = 3, sisiterready = 4, shopready = 5 };

class LevelADS : public level::LevelScript<LevelADS, UIQuillor::UI_LevelADS, ADSStoryState> {
public:
    using StoryState = ADSStoryState;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onDropOnDog(const std::string& dropped, const std::string& target);
    void onDropOnJieJie(const std::string& dropped, const std::string& target);
    void onDropOnDashu(const std::string& dropped, const std::string& target);
    void onDropOnBoy(const std::string& dropped, const std::string& target);
    void onDropOnDama(const std::string& dropped, const std::string& target);
    void onDropOnDama2(const std::string& dropped, const std::string& target);
    void onDropOnJingGai(const std::string& dropped, const std::string& target);

    static constexpr double kPanSeconds = 0.5;
    static constexpr double kUfoSeconds = 1.5;

private:
    bool isLeaflet(const std::string& dropped) const;
    void react(const char* transition);
};
