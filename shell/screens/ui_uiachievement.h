#pragma once
// The achievements screen: every ending in two lists (winning, losing), the
// reached counters, the red points of new endings and the detail of one.
#include <memory>
#include <vector>

#include "UIQuillor/UI_UIAchievement_Base.h"
#include "shell/screens/ui_achieveitem.h"
#include "shell/tables.h"

namespace ui {
class EventContext;
}

namespace UIQuillor {

class UI_UIAchievementDetail;

class UI_UIAchievement : public UI_UIAchievement_Base {
public:
    // Every record of the endings table, read when the screen is made.
    std::vector<Achievements> AchievementsList;
    std::vector<Achievements> AchievementsListOfClear;
    std::vector<Achievements> AchievementsListOfLose;
    // The item tapped last.
    std::shared_ptr<UIQuillor::UI_achieveitem> UI_achieveitem;

    UI_UIAchievement();

    // Builds both lists; once per screen (a second call does nothing).
    void Init();
    void updateAllNewNumber();
    void itemClearClicked(ui::EventContext& context);
    void itemLoseClicked(ui::EventContext& context);
    // Opens the detail of the item in UI_achieveitem.
    void showAchievementDetail();

    // The detail dialog opened last (for tests); empty once it is closed.
    std::weak_ptr<UI_UIAchievementDetail> lastDetail;

private:
    void fillList(ui::List& list, const std::vector<Achievements>& records, int badgeMark, int& reached);
    void itemClicked(ui::EventContext& context);
    bool initialised_ = false;
};

}  // namespace UIQuillor
