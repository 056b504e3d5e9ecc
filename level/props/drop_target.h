#pragma once
// A scene prop that takes dropped items: while an item hovers over it, its
// "selected" transition loops; a drop is reported through onDropOn with the
// dropped item's name (its identity in the level content) and the prop's own
// name. The level script assigns onDropOn; it is read when the drop happens.
#include <functional>
#include <string>

#include "ui/component.h"

namespace ui {
class EventContext;
}

namespace level {

using DropCallback = std::function<void(const std::string& dropped, const std::string& own)>;

// The name of the dropped item carried by an "onDrop" event (the item itself
// or its name); "" when the data holds neither.
std::string droppedName(const ui::EventContext& event);

// The hover, hover-end and drop listeners on `target` (never removed); each
// drop is passed to `deliver` with the dropped name and the target's name.
// For a prop whose child takes the drops (the fridge's lower door).
void addDropHooks(ui::Component& target, DropCallback deliver);

// The hooks, for classes that have another base than ui::Component (the
// trash, props with their own members).
class DropTargetHooks {
public:
    using DropCallback = level::DropCallback;
    DropCallback onDropOn;

protected:
    // Adds the hover, hover-end and drop listeners to `self`; never removed.
    void addDropTargetHooks(ui::Component& self);
};

// The plain drop target: generated prop bindings derive from it.
class DropTarget : public ui::Component, public DropTargetHooks {
public:
    void stateBangding() { addDropTargetHooks(*this); }
};

}  // namespace level
