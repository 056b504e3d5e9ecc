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

void DropTargetHooks::addDropTargetHooks(ui::Component& self) {
    // The transition is looked up at each event: a prop may be re-built by its package.
    self.onDragMove().add([&self] {
        auto selected = self.getTransition("selected");
        if (selected && !selected->playing()) selected->play(-1, 0);
    });
    self.onDragEnd().add([&self] {
        auto selected = self.getTransition("selected");
        if (selected && selected->playing()) selected->stop();
    });
    self.onDrop().add([this](ui::EventContext& e) {
        if (!onDropOn) return;
        // A copy: the callback may replace itself.
        auto callback = onDropOn;
        callback(droppedName(e), e.sender ? e.sender->name() : std::string{});
    });
}

}  // namespace level
