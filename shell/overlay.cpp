/*
 * Builds overlays from package and item names and wires the buttons that close them, leaving
 * placement and disposal to GameController.
 */
#include "shell/overlay.h"

#include "ui/component.h"
#include "ui/package.h"

namespace shell {

std::shared_ptr<ui::Component> openOverlay(std::string_view package, std::string_view item,
                                           std::string_view rootName) {
    auto overlay = std::dynamic_pointer_cast<ui::Component>(ui::create(package, item));
    if (!overlay) return nullptr;
    if (!rootName.empty()) overlay->setName(rootName);
    GameController::addOverlay(overlay);
    return overlay;
}

void closeOn(const std::shared_ptr<ui::Object>& button, std::weak_ptr<ui::Object> overlay,
             std::function<void()> first) {
    if (!button) return;
    // A button inside the overlay would keep its own overlay alive through a strong capture here.
    // An overlay already gone locks to nullptr, which closeOverlay ignores.
    button->onClick().add([overlay = std::move(overlay), first = std::move(first)] {
        if (first) first();
        GameController::closeOverlay(overlay.lock());
    });
}

}  // namespace shell
