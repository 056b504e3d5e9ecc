#include "level/props/drop_target.h"

#include <memory>

#include "ui/event.h"
#include "ui/transition.h"

namespace level {

std::string droppedName(const ui::EventContext& event) {
    if (auto o = event.dataAs<std::shared_ptr<ui::Object>>(); o && *o) return (*o)->name();
    if (auto s = event.dataAs<std::string>()) return *s;
    return {};
}

namespace {
void stopSelected(ui::Component& target) {
    auto selected = target.getTransition("selected");
    if (selected && selected->playing()) selected->stop();
}
}  // namespace

void addDropHooks(ui::Component& target, DropCallback deliver) {
    // The transition is looked up at each event: a prop may be re-built by its package.
    target.onDragMove().add([&target] {
        auto selected = target.getTransition("selected");
        if (selected && !selected->playing()) selected->play(-1, 0);
    });
    target.onDragEnd().add([&target] { stopSelected(target); });
    target.onDrop().add([&target, deliver = std::move(deliver)](ui::EventContext& e) {
        deliver(droppedName(e), e.sender ? e.sender->name() : std::string{});
        // A level that retires the prop in its drop reaction (every listener
        // removed) leaves no one to hear the drag end: stop the loop here.
        if (!target.hasEventListeners(ui::events::dragEnd)) stopSelected(target);
    });
}

void DropTargetHooks::addDropTargetHooks(ui::Component& self) {
    // `self` and these hooks are one object, so `this` lives as long as the hooks.
    addDropHooks(self, [this](const std::string& dropped, const std::string& own) {
        if (!onDropOn) return;
        auto callback = onDropOn;  // a copy: the callback may replace itself
        callback(dropped, own);
    });
}

}  // namespace level
