#pragma once
// The level frame: stands beside the level script in every level scene. It
// puts the level view on the UI root, wires the HUD, pans between the three
// scene parts, switches story pages under the input block, and runs the
// backpack: pick-up, drag, hover, drop, return and the trash.
//
// Once the level view is disposed (the level is being left), every frame
// operation does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace ui {
class Component;
class Controller;
class EventContext;
class List;
class Object;
}  // namespace ui

namespace UIQuillor {
class UI_UILevel;
class UI_UIMoreGames;
}  // namespace UIQuillor

class LevelController : public engine::Component {
public:
    enum SceneType { onLeft = 0, onMiddle = 1, onRight = 2 };
    enum SceneChangeType { MiddleToLeft = 0, LeftToMiddle = 1, MiddleToRight = 2, RightToMiddle = 3 };

    std::shared_ptr<ui::Component> m_UI_LevelCurrentView;
    std::shared_ptr<ui::Component> m_block;
    std::shared_ptr<UIQuillor::UI_UILevel> m_UI;
    std::shared_ptr<ui::Controller> m_sceneChange;
    std::shared_ptr<ui::Component> m_Content;
    std::function<void()> DisposeCurrentLevel;
    std::function<void()> onSceneChanged;
    std::shared_ptr<UIQuillor::UI_UIMoreGames> m_UI_UIMoreGames;
    // The story-event mark: a drop made while it is set is consumed.
    bool isObj1AndObj2HaveEvent = false;
    // Drop targets the finger passed over in this drag; weak, a target may be
    // picked up or retired meanwhile.
    std::vector<std::weak_ptr<ui::Object>> m_lastObjs;
    SceneType mSceneType = onLeft;
    SceneChangeType mSceneChangeType = MiddleToLeft;
    std::function<void()> PauseClicked;
    // Set by the drag-end handler that acts on a drop; the others stand back.
    bool bDragEndFlag = false;

    static constexpr int kBackpackSlots = 4;
    static constexpr double kFlightSeconds = 0.5;
    static constexpr double kStoryMarkSeconds = 0.5;

    void onCreate() override;
    void onStart() override;

    void binglevel(std::shared_ptr<ui::Component> c_UI_LevelCurrentView, std::shared_ptr<ui::Component> c_block,
                   std::shared_ptr<UIQuillor::UI_UILevel> c_UI, std::shared_ptr<ui::Controller> c_sceneChange,
                   std::shared_ptr<ui::Component> c_Content, std::function<void()> c_DisposeCurrentLevel,
                   std::function<void()> c_onSceneChanged);

    void onBtnLeftClicked(ui::EventContext& event);
    void onBtnRightClicked(ui::EventContext& event);
    void leftButtonVisiable(bool visible);
    void rightButtonVisiable(bool visible);

    // Marks a story event for 0.5 s (a drop made now is consumed).
    void playStoryIndex();
    // Marks a story event, shows the input block and selects page `index` of
    // m_c1 at once; 0.5 s later the mark goes, and the block too unless needLock.
    void playStoryIndex(int index, const std::shared_ptr<ui::Controller>& m_c1, bool needLock);
    void lockLevel();
    void unlockLevel();

    // The pick-up handler of pickable items; the sender is the item.
    void onClickedCanPickedUp(ui::EventContext& event);
    // Flies the item of the record from the release point back to the backpack.
    void createAReturnObj(ui::EventContext& event);
    void onDropOnComTrash(const std::string& dropped, const std::string& target);

    // The in-level dialogs and the endings (level_controller_endings.cpp).
    void onBtnPauseClicked(ui::EventContext& event);
    void onBtnQuestionClicked(ui::EventContext& event);
    void configQuestion();
    void clickTips(int index);
    void MoreGamesClick();
    void BoxSet(ui::EventContext& event);
    void showInter();
    // Only the first ending hook of a level visit acts; later ones are logged.
    void GameWinCallback();
    void GameOverCallback();
    void onDestroy() override;

    // What the ending hooks of the latest level visit did (kept after the
    // level is left, until the next level starts).
    struct EndingVisit {
        int hooks = 0;  // ending hooks that ran, the ignored ones included
        bool won = false;
        int achievementIndex = 0;
    };
    static const EndingVisit& lastVisit();

    // Takes the dialogs the frame opened (pause, question, more games, rate,
    // trash confirmation and its icon, an ending dialog not yet shown) off
    // the root: the level is being left. Shell dialogs stay.
    void closeLevelOverlays();

    // The view is there and not disposed.
    bool viewAlive() const;
    const std::shared_ptr<ui::List>& backpack() const;

private:
    // The start of a visit: no ending yet, ending id 0.
    void startEndings();
    bool takeEnding(bool won, const char* hook);
    void trackOverlay(const std::shared_ptr<ui::Object>& overlay);
    // An ending dialog: sized, centred and tracked now, on the root with its
    // jingle 1 s later.
    void showEndingDialogLater(const std::shared_ptr<ui::Component>& dialog, bool won);
    // Leaving through a dialog button: the frame's dialogs go, then the level view.
    void leaveLevel();
    // A dialog button that leaves the level: the stamina charge when it costs
    // (refused: the stamina dialog, nothing else), then the dialog goes, the
    // level is left and `change` picks the next scene.
    void leaveOn(const std::shared_ptr<ui::Object>& button, std::weak_ptr<ui::Object> dialog, bool costs,
                 std::function<void()> change);
    std::vector<std::weak_ptr<ui::Object>> m_levelOverlays;
    bool m_endingTaken = false;

    void onItemDragStart(ui::EventContext& event);
    void onAgentDragMove();
    void onAgentDragEnd(ui::EventContext& event);
    // A hidden draggable backpack item of the record, appended and laid out.
    std::shared_ptr<ui::Object> addRecordItemToBackpack();
    // Tweens the icon to the item's slot; on landing shows the item and clears the guard.
    void flyToSlot(const std::shared_ptr<ui::Object>& icon, const std::shared_ptr<ui::Object>& item, bool clearsGuard);
    void addDragStartHandler(ui::Object& item);
    void sendDragEndToHovered(const ui::Object* leaving);
};
