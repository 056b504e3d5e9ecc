#pragma once
// A scene component that blocks the UI and pauses the music until its close
// button is pressed, then removes itself. Nothing in the game creates one.
#include <memory>

#include "engine/object.h"

namespace engine {
class PressButton;
}
namespace ui {
class Component;
}

class videoController : public engine::Component {
public:
    engine::Ref<engine::PressButton> btnClose;
    // The input block over the UI, while shown.
    std::weak_ptr<ui::Component> block;

    // Editor value "btnClose": path of an object with a PressButton.
    void applyFields(const engine::FieldReader& f) override;
    void onStart() override;
};
