#pragma once
// The main menu (scene "Main"): both level lists, where a first tap selects a
// level and a second one starts it for 5 stamina, the stamina panel, the red
// point of new endings, the medal, and the buttons to every shell dialog.
#include <memory>
#include <string>

#include "UIQuillor/UI_UIMain.h"
#include "engine/object.h"

namespace ui {
class EventContext;
class List;
}  // namespace ui

namespace UIQuillor {
class UI_UIAchievement;
class UI_UISeting;
class UI_UIStorys;
class UI_UIAbout;
class UI_UILanguage;
class UI_btnLevelInGList;
}  // namespace UIQuillor

class MainSceneController : public engine::Component {
public:
    static constexpr int kLevelCost = 5;
    static constexpr double kAchievementInitDelay = 0.016;

    std::shared_ptr<UIQuillor::UI_UIMain> m_UI_UIMain;
    // The dialogs opened last; weak, so a closed dialog is never used again.
    std::weak_ptr<UIQuillor::UI_UIAchievement> m_UI_UIAchievement;
    std::weak_ptr<UIQuillor::UI_UISeting> m_UI_UISeting;
    std::weak_ptr<UIQuillor::UI_UIStorys> m_UI_UIStorys;
    std::weak_ptr<UIQuillor::UI_UIAbout> m_UI_UIAbout;
    std::weak_ptr<UIQuillor::UI_UILanguage> m_UI_UILanguage;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void initLevelItems();
    void itemStateUpdate();
    void itemLevelClicked(ui::EventContext& context);
    void updateRedPoint();

    void OnBtnSettingCallback();
    void OnBtnLenguageCallback();
    void OnBtnLenguageClick();
    void OnBtnStoryCallback();
    void OnBtnAboutCallback();
    void OnBtnHowToPlayCallback();
    void OnBtnAchieveCallback();
    void OnBtnReturnCallback();
    void OnBtnStartCallback();
    void OnBtnSelectCheckCallback();
    void OnMoreGameClick();
    void OnClickedChapter();
    void OnClickedChapter2();
    // The age-rating notice; held only by its own close handler.
    void OnBtnCADPACallback();

private:
    void fillLevelList(ui::List* list, int first);
    void closeMainOverlay();
};
