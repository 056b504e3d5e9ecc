/*
 * Carries a drag with one untouchable loader, the agent; its having a parent is what counts as a
 * running drag. StartDrag stores the data, puts the agent on the root under the finger and starts
 * its drag. __dragEnd takes it off again and dispatches the data to a listener for drops. Cancel
 * ends the drag without delivery, and a scene change goes through it before the instance is
 * dropped.
 */
#include "level/drag_and_drop_manager.h"

#include <climits>

#include "ui/event.h"
#include "ui/loader.h"
#include "ui/root.h"

namespace {
std::shared_ptr<DragAndDropManager>& slot() {
    static std::shared_ptr<DragAndDropManager> s;
    return s;
}

// From the object under the finger up to the first one listening for drops.
ui::Object* dropTargetUnderFinger() {
    for (ui::Object* o = ui::root().touchTarget(); o; o = o->parent())
        if (o->hasEventListeners(ui::events::drop)) return o;
    return nullptr;
}
}  // namespace

DragAndDropManager& DragAndDropManager::inst() {
    if (!slot()) slot() = std::make_shared<DragAndDropManager>();
    return *slot();
}

void DragAndDropManager::setInst(std::shared_ptr<DragAndDropManager> manager) { slot() = std::move(manager); }

DragAndDropManager* DragAndDropManager::current() { return slot().get(); }

void DragAndDropManager::resetForSceneChange() {
    // Nothing to cancel when no drag ever started in this scene.
    auto m = slot();
    if (!m) return;
    m->Cancel();
    if (m->_agent) m->_agent->dispose();
    // `m` still holds the manager here, so the destructor runs no earlier than the return, when
    // the slot is already empty.
    slot().reset();
}

DragAndDropManager::DragAndDropManager() : _agent(std::make_shared<ui::Loader>()) {
    _agent->setName("DragAndDropManager");
    _agent->setTouchable(false);
    _agent->setDraggable(true);
    _agent->setSize(kAgentSize, kAgentSize);
    _agent->setPivot(0.5f, 0.5f, true);
    _agent->setAlign(ui::HAlign::Center, ui::VAlign::Middle);
    _agent->setSortingOrder(INT_MAX);
    // The agent dies with its manager at the latest, so the raw pointer stays valid.
    _agent->onDragEnd().add([this](ui::EventContext& e) { __dragEnd(e); });
}

DragAndDropManager::~DragAndDropManager() {
    if (_agent) _agent->dispose();
}

bool DragAndDropManager::dragging() const { return _agent && _agent->parent() != nullptr; }

bool DragAndDropManager::StartDrag(ui::Object* /*source*/, std::string_view icon, std::any sourceData, int touchPointID) {
    if (!_agent || _agent->isDisposed() || _agent->parent()) return false;
    _sourceData = std::move(sourceData);
    _agent->setUrl(icon);
    auto& root = ui::root();
    root.addChild(_agent);
    const ui::Vec2 p = root.touchPosition(touchPointID);
    _agent->setXY(p.x, p.y);
    _agent->startDrag(touchPointID);
    return true;
}

void DragAndDropManager::Cancel() {
    if (!_agent || !_agent->parent()) return;
    _agent->stopDrag();
    _agent->removeFromParent();
    _sourceData.reset();
}

void DragAndDropManager::__dragEnd(ui::EventContext& /*event*/) {
    // Cancel takes the agent off the root, so a drag end arriving after it delivers nothing.
    if (!_agent->parent()) return;
    _agent->removeFromParent();
    // Moved to a local before the dispatch, with the agent already off the root, so a drop handler
    // can start a new drag without its data being cleared here.
    std::any data = std::move(_sourceData);
    _sourceData.reset();
    if (ui::Object* target = dropTargetUnderFinger()) {
        target->requestFocus();
        target->dispatchEvent(ui::events::drop, std::move(data));
    }
}
