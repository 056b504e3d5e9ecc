/*
 * Blocks the UI and pauses the music from onStart until the close button is pressed, then undoes
 * both and destroys its own object. applyFields must have resolved btnClose before onStart, which
 * attaches the listener just once.
 */
#include "shell/screens/video_controller.h"

#include "engine/log.h"
#include "engine/widgets.h"
#include "shell/game_controller.h"
#include "shell/overlay.h"
#include "shell/sound_controller.h"
#include "ui/component.h"
#include "ui/package.h"

void videoController::applyFields(const engine::FieldReader& f) {
    if (!f.has("btnClose")) return;
    if (auto* o = f.object("btnClose")) {
        btnClose = o->get<engine::PressButton>();
        if (!btnClose) f.fail("btnClose", "the object has no PressButton");
    }
}

void videoController::onStart() {
    if (auto overlay = shell::openOverlay("UIQuillor", "block")) {
        block = overlay;
    } else {
        engine::Log::error("the input block \"block\" could not be made; the UI below stays usable");
    }
    if (auto* sound = soundController::instance) sound->bgmSound.pause();
    auto* button = btnClose.get();
    if (!button) {
        engine::Log::error("videoController has no close button; it stays until the scene ends");
        return;
    }
    // The listener holds a handle instead of the bare this pointer, so a press after the component
    // is gone finds null and does nothing.
    engine::Ref<videoController> self(this);
    button->addPressListener([self] {
        auto* s = self.get();
        if (!s) return;
        if (auto* sound = soundController::instance) sound->PlayBGM();
        GameController::closeOverlay(s->block.lock());
        // Destruction comes last because the block is still read through s above.
        engine::destroy(s->object());
    });
}
