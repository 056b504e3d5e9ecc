#pragma once
// Overlays: package items on the UI root, sized to it, centred horizontally,
// on top (GameController::addOverlay), and the buttons that close them.
#include <functional>
#include <memory>
#include <string_view>

#include "shell/game_controller.h"

namespace ui {
class Component;
class Object;
}  // namespace ui

namespace shell {

// Makes the binding's package item and puts it on the root as an overlay,
// named `rootName` there when one is given (for code that finds it by name).
// nullptr when the item cannot be made; the caller says what is missing.
template <class T>
std::shared_ptr<T> openOverlay(std::string_view rootName = {}) {
    auto overlay = T::CreateInstance();
    if (!overlay) return nullptr;
    if (!rootName.empty()) overlay->setName(rootName);
    GameController::addOverlay(overlay);
    return overlay;
}

// The same for an item without a binding class of its own, by package and item name.
std::shared_ptr<ui::Component> openOverlay(std::string_view package, std::string_view item,
                                           std::string_view rootName = {});

// A tap on `button` runs `first` (when given), then takes the overlay off the
// root and disposes it. The handler holds the overlay weakly; no button, no handler.
void closeOn(const std::shared_ptr<ui::Object>& button, std::weak_ptr<ui::Object> overlay,
             std::function<void()> first = {});

}  // namespace shell
