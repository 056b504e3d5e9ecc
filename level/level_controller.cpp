/*
 * Runs the frame shared by the levels: page changes, the input block, and an item's way from tap
 * to backpack to drag. binglevel must hand over the views before onStart wires the handlers. A
 * pick-up replaces the tapped object with a hidden backpack item and a flying icon. A drag start
 * disposes that item and fills the record in ConstValueManager, from which a return or a declined
 * trash drop builds a new one. Two flags link the handlers: isObj1AndObj2HaveEvent says the drop
 * was used, and bDragEndFlag lets one drag-end call act.
 */
#include "level/level_controller.h"

#include <algorithm>
#include <climits>

#include "UIQuillor/UI_UILevel.h"
#include "UIQuillor/UI_UIMoreGames.h"
#include "UIQuillor/UI_btnBaban.h"
#include "engine/log.h"
#include "level/const_value_manager.h"
#include "level/drag_and_drop_manager.h"
#include "level/props/ui_comptrash.h"
#include "shell/adapters/log.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/game_controller.h"
#include "shell/packages.h"
#include "shell/screens/ui_tilipanel.h"
#include "shell/sound_controller.h"
#include "shell/timer.h"
#include "ui/button.h"
#include "ui/controller.h"
#include "ui/list.h"
#include "ui/motion.h"
#include "ui/package.h"
#include "ui/root.h"

namespace {

bool alive(const std::shared_ptr<ui::Object>& o) { return o && !o->isDisposed(); }

// From the object under the finger up to the first one listening for drops.
ui::Object* dropTargetFrom(ui::Object* o) {
    for (; o; o = o->parent())
        if (o->hasEventListeners(ui::events::drop)) return o;
    return nullptr;
}

// An object of the item that flies above everything and never takes a touch.
std::shared_ptr<ui::Object> makeIcon(const std::string& package, const std::string& item) {
    auto icon = ui::create(package, item);
    if (!icon) return nullptr;
    icon->setSortingOrder(INT_MAX);
    icon->setTouchable(false);
    ui::root().addChild(icon);
    return icon;
}

}  // namespace

void LevelController::onCreate() { shell::addPackage("UIQuillor"); }

void LevelController::binglevel(std::shared_ptr<ui::Component> c_UI_LevelCurrentView,
                                std::shared_ptr<ui::Component> c_block, std::shared_ptr<UIQuillor::UI_UILevel> c_UI,
                                std::shared_ptr<ui::Controller> c_sceneChange, std::shared_ptr<ui::Component> c_Content,
                                std::function<void()> c_DisposeCurrentLevel, std::function<void()> c_onSceneChanged) {
    m_UI_LevelCurrentView = std::move(c_UI_LevelCurrentView);
    m_block = std::move(c_block);
    m_UI = std::move(c_UI);
    m_sceneChange = std::move(c_sceneChange);
    m_Content = std::move(c_Content);
    DisposeCurrentLevel = std::move(c_DisposeCurrentLevel);
    onSceneChanged = std::move(c_onSceneChanged);
}

bool LevelController::viewAlive() const { return alive(m_UI_LevelCurrentView); }

const std::shared_ptr<ui::List>& LevelController::backpack() const {
    // An empty static gives the returned reference something to refer to when m_UI is null;
    // callers still have to test the list itself.
    static const std::shared_ptr<ui::List> none;
    return m_UI ? m_UI->m_BackPack : none;
}

void LevelController::onStart() {
    startEndings();
    if (!viewAlive() || !m_UI) {
        engine::Log::error("LevelController: no level view was handed over; the level frame stays idle");
        return;
    }
    ui::root().addChild(m_UI_LevelCurrentView);

    // The handlers hold a Ref and test it instead of using a bare `this`, so a click that comes
    // after the controller is gone does nothing.
    engine::Ref<LevelController> self(this);
    m_UI->m_BtnLeft->onClick().add([self](ui::EventContext& e) {
        if (self) self->onBtnLeftClicked(e);
    });
    m_UI->m_BtnRight->onClick().add([self](ui::EventContext& e) {
        if (self) self->onBtnRightClicked(e);
    });
    m_UI->m_BtnPause->onClick().add([self](ui::EventContext& e) {
        if (self) self->onBtnPauseClicked(e);
    });
    m_UI->m_BtnQuestion->onClick().add([self](ui::EventContext& e) {
        if (self) self->onBtnQuestionClicked(e);
    });

    if (m_sceneChange) {
        // With gear tweens off the middle page appears at once instead of panning in. The switch
        // is global, so it goes back on right after the selection.
        ui::Gears::setTweensEnabled(false);
        m_sceneChange->setSelectedIndex(1);
        ui::Gears::setTweensEnabled(true);
    }
    mSceneType = onMiddle;
    unlockLevel();

    // An item on its way to the backpack keeps its slot, so a second pick-up
    // in flight lands in the next one.
    if (backpack()) backpack()->setKeepHiddenSlots(true);

    if (auto trash = m_UI->m_comTrash) {
        trash->stateBangding();
        trash->onDropOn = [self](const std::string& dropped, const std::string& target) {
            if (self) self->onDropOnComTrash(dropped, target);
        };
    }
    if (m_UI->m_n17) m_UI->m_n17->Init();
    if (m_UI->m_n21)
        m_UI->m_n21->onClick().add([self] {
            if (self) self->MoreGamesClick();
        });
    if (umengController::instance) {
        const int level = GameController::inst ? GameController::inst->getCurrentLevelIndex() : 0;
        umengController::instance->StartLevel(std::to_string(level));
    }
}

// Pans ----------------------------------------------------------------------

void LevelController::onBtnLeftClicked(ui::EventContext&) {
    if (!viewAlive() || !m_sceneChange) return;
    bool leftVisible = true;
    // Pages are 0 left, 1 middle, 2 right, as in SceneType. From the right a click selects 1 and
    // both buttons show; from the middle it selects 0 and hides this button; on the left it
    // returns without calling onSceneChanged.
    if (mSceneType == onRight) {
        m_sceneChange->setSelectedIndex(1);
        mSceneType = onMiddle;
        mSceneChangeType = RightToMiddle;
    } else if (mSceneType == onMiddle) {
        m_sceneChange->setSelectedIndex(0);
        mSceneType = onLeft;
        mSceneChangeType = MiddleToLeft;
        leftVisible = false;
    } else {
        return;
    }
    // Called once mSceneType and mSceneChangeType are set, so the callback can read the new part
    // and the direction.
    if (onSceneChanged) onSceneChanged();
    leftButtonVisiable(leftVisible);
    rightButtonVisiable(true);
}

void LevelController::onBtnRightClicked(ui::EventContext&) {
    if (!viewAlive() || !m_sceneChange) return;
    bool rightVisible = true;
    // Mirror of the left button: 0 goes to 1, 1 goes to 2 and hides the right button, 2 is
    // ignored.
    if (mSceneType == onLeft) {
        m_sceneChange->setSelectedIndex(1);
        mSceneType = onMiddle;
        mSceneChangeType = LeftToMiddle;
    } else if (mSceneType == onMiddle) {
        m_sceneChange->setSelectedIndex(2);
        mSceneType = onRight;
        mSceneChangeType = MiddleToRight;
        rightVisible = false;
    } else {
        return;
    }
    if (onSceneChanged) onSceneChanged();
    leftButtonVisiable(true);
    rightButtonVisiable(rightVisible);
}

void LevelController::leftButtonVisiable(bool visible) {
    if (viewAlive() && m_UI && m_UI->m_BtnLeft) m_UI->m_BtnLeft->setVisible(visible);
}

void LevelController::rightButtonVisiable(bool visible) {
    if (viewAlive() && m_UI && m_UI->m_BtnRight) m_UI->m_BtnRight->setVisible(visible);
}

// Story events and the input block -----------------------------------------

void LevelController::playStoryIndex() {
    isObj1AndObj2HaveEvent = true;
    // A drop used by a story event starts no flight back, so no landing clears bDragEndFlag; this
    // timer does it, together with the mark.
    Timer::Schedule(this, static_cast<float>(kStoryMarkSeconds), [this] {
        isObj1AndObj2HaveEvent = false;
        bDragEndFlag = false;
    });
}

void LevelController::playStoryIndex(int index, const std::shared_ptr<ui::Controller>& m_c1, bool needLock) {
    isObj1AndObj2HaveEvent = true;
    lockLevel();
    if (viewAlive() && m_c1) m_c1->setSelectedIndex(index);
    Timer::Schedule(this, static_cast<float>(kStoryMarkSeconds), [this, needLock] {
        isObj1AndObj2HaveEvent = false;
        bDragEndFlag = false;
        // With needLock the block outlasts the mark, and it stays until unlockLevel is called.
        if (!needLock) unlockLevel();
    });
}

void LevelController::lockLevel() {
    if (viewAlive() && m_block) m_block->setVisible(true);
}

void LevelController::unlockLevel() {
    if (viewAlive() && m_block) m_block->setVisible(false);
}

// Pick-up -------------------------------------------------------------------

void LevelController::onClickedCanPickedUp(ui::EventContext& event) {
    auto* tapped = event.sender;
    const auto& bag = backpack();
    if (!tapped || tapped->isDisposed() || !viewAlive() || !alive(bag)) return;
    // Items in flight count too, as they are already hidden children: with three in the bag and a
    // fourth still flying, a new tap is refused and the tapped object stays in the scene.
    if (bag->numChildren() >= kBackpackSlots) {
        if (GameController::inst) GameController::inst->showMessage("notice", "ItemsMoreThanFour");
        return;
    }
    engine::Log::info("onClicked" + tapped->name());
    if (soundController::instance) soundController::instance->PlayingSound("itemClicked");

    const std::string package = tapped->packageName();
    const std::string item = tapped->packageItemName();
    auto picked = ui::create(package, item);
    if (!picked) {
        engine::Log::error("pick-up: cannot build " + package + "/" + item + " for " + tapped->name());
        return;
    }
    picked->setName(tapped->name());
    picked->setDraggable(true);
    bag->addChild(picked);
    // Laid out now, although the item is about to be hidden, because flyToSlot reads its position
    // as the target of the flight.
    bag->ensureLayout();
    picked->setVisible(false);

    if (auto icon = makeIcon(package, item)) {
        ui::Vec2 from{tapped->x(), tapped->y()};
        // The icon is a child of the root, so the tapped object's position, taken as local to
        // m_Content, has to be turned into root coordinates first.
        if (m_Content) from = m_Content->localToRoot(from);
        icon->setXY(from.x, from.y);
        flyToSlot(icon, picked, false);
    } else {
        picked->setVisible(true);
    }
    addDragStartHandler(*picked);

    engine::Ref<LevelController> self(this);
    auto& agent = *DragAndDropManager::inst().dragAgent();
    // Each pick-up adds another pair of listeners to the scene's agent, so one drag end can reach
    // onAgentDragEnd several times. bDragEndFlag makes the later calls stand back, and
    // onAgentDragMove checks its list for doubles.
    agent.onDragMove().add([self] {
        if (self) self->onAgentDragMove();
    });
    agent.onDragEnd().add([self](ui::EventContext& e) {
        if (self) self->onAgentDragEnd(e);
    });
    // Comes last, because the name, package and position are read from it above.
    tapped->dispose();
}

void LevelController::flyToSlot(const std::shared_ptr<ui::Object>& icon, const std::shared_ptr<ui::Object>& item,
                                bool clearsGuard) {
    const auto& bag = backpack();
    // The target is fixed when the flight starts. Without a bag it is the icon's own position, so
    // the icon stays where it is until the tween completes.
    const ui::Vec2 slot = bag ? bag->localToRoot(item->position()) : icon->position();
    std::weak_ptr<ui::Object> weakItem = item, weakIcon = icon;
    engine::Ref<LevelController> self(this);
    ui::moveTo(icon, slot, kFlightSeconds).onComplete([weakItem, weakIcon, self, clearsGuard] {
        // The level may have been left during the flight: the icon still goes.
        if (auto it = weakItem.lock(); it && !it->isDisposed()) it->setVisible(true);
        if (auto ic = weakIcon.lock()) ic->dispose();
        if (clearsGuard && self) self->bDragEndFlag = false;
    });
}

void LevelController::addDragStartHandler(ui::Object& item) {
    engine::Ref<LevelController> self(this);
    item.onDragStart().add([self](ui::EventContext& e) {
        if (self) self->onItemDragStart(e);
    });
}

// Drag ----------------------------------------------------------------------

void LevelController::onItemDragStart(ui::EventContext& event) {
    // Stops the item's own drag, since the agent follows the finger in its place. It comes before
    // the checks, so the item does not move by itself when the drag is refused either.
    event.preventDefault();
    auto* sender = event.sender;
    if (!sender || sender->isDisposed() || !viewAlive()) return;
    auto item = sender->shared_from_this();
    auto& manager = DragAndDropManager::inst();
    // Refused (a drag is already running): the item stays where it is.
    if (!manager.StartDrag(item.get(), item->resourceUrl(), item, event.touchId)) return;
    // Only a story event of this very drag consumes its item.
    bDragEndFlag = false;
    isObj1AndObj2HaveEvent = false;

    auto& agent = *manager.dragAgent();
    const float sx = item->scaleX() != 0 ? item->scaleX() : 1;
    const float sy = item->scaleY() != 0 ? item->scaleY() : 1;
    // The agent gets the inverse of the item's scale: 0.5 gives 2. A scale of 0 counts as 1, so
    // nothing is divided by zero.
    agent.setScale(1 / sx, 1 / sy);
    // `item` holds a reference, so leaving the list cannot destroy the object before the record is
    // filled. The slot is free from here on; a return appends a new item at the end of the list.
    if (auto* bag = item->parent()) bag->removeChild(*item);
    auto& record = ConstValueManager::inst();
    record.clickItem2Data = item;
    record.clickItem2DataTypeString = item->packageItemName();
    record.clickItem2DataNameString = item->name();
    item->dispose();
}

void LevelController::onAgentDragMove() {
    if (auto* target = dropTargetFrom(ui::root().touchTarget())) {
        target->requestFocus();
        target->dispatchEvent(ui::events::dragMove);
        auto shared = target->shared_from_this();
        const bool listed = std::any_of(m_lastObjs.begin(), m_lastObjs.end(),
                                        [&](const std::weak_ptr<ui::Object>& w) { return w.lock() == shared; });
        if (!listed) m_lastObjs.push_back(shared);
        return;
    }
    sendDragEndToHovered(nullptr);
}

// Sends "onDragEnd" to every live hover entry; `leaving` leaves the list.
void LevelController::sendDragEndToHovered(const ui::Object* leaving) {
    std::erase_if(m_lastObjs, [](const std::weak_ptr<ui::Object>& w) {
        auto o = w.lock();
        return !o || o->isDisposed();
    });
    // Walks over a copy, because an onDragEnd handler that changes m_lastObjs would otherwise
    // invalidate the iteration.
    auto entries = m_lastObjs;
    for (auto& w : entries)
        if (auto o = w.lock(); o && !o->isDisposed()) o->dispatchEvent(ui::events::dragEnd);
    if (leaving)
        std::erase_if(m_lastObjs, [&](const std::weak_ptr<ui::Object>& w) { return w.lock().get() == leaving; });
}

void LevelController::onAgentDragEnd(ui::EventContext& event) {
    // The manager's __dragEnd is the agent's first listener, so the drop has been delivered, and a
    // story event marked by its handler is visible, when this runs.
    if (bDragEndFlag) return;
    bDragEndFlag = true;
    auto under = ui::root().touchTargetShared();
    if (!under) {
        sendDragEndToHovered(nullptr);
        createAReturnObj(event);
        return;
    }
    // Walks up to the first object that does not listen for drops and decides there. For a
    // listening button in a plain panel, the first pass notifies the hovered objects and takes the
    // button off the list; the second notifies the rest and, without a story mark, sends the item
    // back.
    for (auto o = under; o; o = o->parent() ? o->parent()->shared_from_this() : nullptr) {
        sendDragEndToHovered(o.get());
        if (o->hasEventListeners(ui::events::drop)) continue;
        o->requestFocus();
        if (!isObj1AndObj2HaveEvent) createAReturnObj(event);
        return;
    }
}

// Return and trash ----------------------------------------------------------

std::shared_ptr<ui::Object> LevelController::addRecordItemToBackpack() {
    const auto& bag = backpack();
    if (!viewAlive() || !alive(bag)) return nullptr;
    auto& record = ConstValueManager::inst();
    const std::string package = record.clickItem2Data ? record.clickItem2Data->packageName() : std::string("UIQuillor");
    auto item = ui::create(package, record.clickItem2DataTypeString);
    if (!item) {
        engine::Log::error("return: cannot build " + package + "/" + record.clickItem2DataTypeString + " for " +
                           record.clickItem2DataNameString);
        return nullptr;
    }
    item->setName(record.clickItem2DataNameString);
    item->setDraggable(true);
    bag->addChild(item);
    bag->ensureLayout();
    item->setVisible(false);
    return item;
}

void LevelController::createAReturnObj(ui::EventContext&) {
    auto item = addRecordItemToBackpack();
    if (!item) return;
    auto& record = ConstValueManager::inst();
    if (auto icon = makeIcon(item->packageName(), record.clickItem2DataTypeString)) {
        const auto& agent = *DragAndDropManager::inst().dragAgent();
        // The agent is anchored at its centre and the icon at its corner, so half the icon's size
        // is taken off: with the agent at (300, 400) and an 80 x 60 icon, the icon goes to (260,
        // 370).
        icon->setXY(agent.x() - icon->width() / 2, agent.y() - icon->height() / 2);
        flyToSlot(icon, item, true);
    } else {
        item->setVisible(true);
        // Without a flight there is no landing to clear the guard, so it is cleared here.
        bDragEndFlag = false;
    }
    addDragStartHandler(*item);
}

void LevelController::onDropOnComTrash(const std::string& dropped, const std::string& target) {
    // The mark keeps onAgentDragEnd from flying the item back while the confirmation is still
    // open.
    playStoryIndex();
    auto& record = ConstValueManager::inst();
    const std::string package = record.clickItem2Data ? record.clickItem2Data->packageName() : std::string("UIQuillor");
    auto icon = makeIcon(package, record.clickItem2DataTypeString);
    if (icon) {
        const ui::Vec2 p = ui::root().touchPosition(-1);
        icon->setXY(p.x - icon->width() / 2, p.y - icon->height() / 2);
    }
    ETModel::Log::Info(dropped + " " + target);
    if (!GameController::inst) return;
    std::weak_ptr<ui::Object> weakIcon = icon;
    engine::Ref<LevelController> self(this);
    trackOverlay(icon);
    // The first callback only removes the icon, so the item stays out of the backpack. The second,
    // the No answer, rebuilds it from the record and reuses this icon for the flight back.
    GameController::inst->showYNMessage2(
        "notice", "areYouSureToDropIt",
        [weakIcon] {
            if (auto ic = weakIcon.lock()) ic->dispose();
        },
        [weakIcon, self] {
            auto ic = weakIcon.lock();
            auto item = self ? self->addRecordItemToBackpack() : nullptr;
            if (!item) {
                // The level is gone: no orphan icon over what comes next.
                if (ic) ic->dispose();
                return;
            }
            if (ic && !ic->isDisposed()) {
                self->flyToSlot(ic, item, true);
            } else {
                item->setVisible(true);
                self->bDragEndFlag = false;
            }
            self->addDragStartHandler(*item);
        });
    // The confirmation is the dialog just put on the root.
    const auto& onRoot = ui::root().children();
    // The name is checked so that only the confirmation is closed with the level, not some other
    // object that happens to be last on the root.
    if (!onRoot.empty() && onRoot.back()->packageItemName() == "UIYesNo2") trackOverlay(onRoot.back());
}
