#pragma once
// A street with three beer barrels, three dogs and the uncle in his car. Each
// barrel pours one cup into the backpack. The second dog given a cup makes the
// uncle's cup the right one: the car brakes in time and the level is won; a
// cup for the uncle before that, or for the third dog, loses. The second
// road-clock tap brings the car in and pans to it.
#include <memory>
#include <string>

#include "UIQuillor/UI_LevelBeerAndCoffe.h"
#include "level/level_script.h"

namespace UIQuillor {
class UI_beartong;
class UI_bearbeiziitem;
}  // namespace UIQuillor

enum class BeerAndCoffeStoryState { init = 0, gameover = 1, gamewin = 2, coffeready = 3 };

class LevelBeerAndCoffe
    : public level::LevelScript<LevelBeerAndCoffe, UIQuillor::UI_LevelBeerAndCoffe, BeerAndCoffeStoryState> {
public:
    using StoryState = BeerAndCoffeStoryState;
    // Road-clock taps counted by the level.
    int clocktime = 0;

    void onStart() override;
    void onClickedOnRoadClock(int count);
    void onClickedTong01();
    void onClickedTong02();
    void onClickedTong03();
    void onDropOnDashuWithCar(const std::string& dropped, const std::string& target);
    void onDropOnDog(const std::string& dropped, const std::string& target);
    void onDropOnDog2(const std::string& dropped, const std::string& target);
    void onDropOnDog3(const std::string& dropped, const std::string& target);
    void callback_stopCar();
    void callback_stop2Car();

    static constexpr double kPourSeconds = 1.0;
    static constexpr double kDecisionSeconds = 1.0;
    static constexpr double kPanSeconds = 0.75;

private:
    bool isCup(const std::string& dropped) const;
    void pour(const std::shared_ptr<UIQuillor::UI_beartong>& barrel,
              const std::shared_ptr<UIQuillor::UI_bearbeiziitem>& cup);
    void selectCarPage(int page);
    // The car's own labels also play on the ending pages, so they are bound
    // to the level's life only, not to its ending.
    void hookCarLabel(const char* transition, const char* label, void (LevelBeerAndCoffe::*callback)());
};
