#pragma once
// The drag-and-drop manager of a scene: one drag agent (a 100 x 100 image
// loader above everything, taking no touches) that shows the dragged item and
// follows the finger; on its drag end the source data is delivered as "onDrop"
// to the first object under the finger that listens for it. One instance per
// scene: every scene change cancels it, disposes its agent and drops it.
#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Loader;
class Object;
class EventContext;
}  // namespace ui

class DragAndDropManager {
public:
    // The instance; reading it makes one (with its agent) when there is none.
    static DragAndDropManager& inst();
    // Replaces the instance (nullptr drops it).
    static void setInst(std::shared_ptr<DragAndDropManager> manager);
    // The instance when there is one; never makes one.
    static DragAndDropManager* current();
    // The drag reset of a scene change: cancel, dispose the agent, drop the instance.
    static void resetForSceneChange();

    DragAndDropManager();
    ~DragAndDropManager();
    DragAndDropManager(const DragAndDropManager&) = delete;
    DragAndDropManager& operator=(const DragAndDropManager&) = delete;

    const std::shared_ptr<ui::Loader>& dragAgent() const { return _agent; }
    // Ignored while a drag runs (false then). `source` is not used.
    bool StartDrag(ui::Object* source, std::string_view icon, std::any sourceData, int touchPointID);
    // Ends a running drag without delivering anything.
    void Cancel();
    bool dragging() const;
    const std::any& sourceData() const { return _sourceData; }

    // The agent's own drag-end handler, the first of its listeners.
    void __dragEnd(ui::EventContext& event);

    static constexpr float kAgentSize = 100;

private:
    std::shared_ptr<ui::Loader> _agent;
    std::any _sourceData;
};
