/*
 * Plays effects, turns controller pages and guards tap reactions against re-entry; the only state
 * kept between calls is each tap handler's own running flag.
 */
#include "level/props/prop_kit.h"

#include <memory>

#include "shell/sound_controller.h"
#include "ui/controller.h"
#include "ui/object.h"

namespace level {

void playSound(const std::string& name) {
    if (soundController::instance) soundController::instance->PlayingSound(name);
}

void selectNextPage(ui::Controller& controller) {
    const int count = controller.pageCount();
    if (count == 0) return;
    // With 3 pages, index 2 gives (2 + 1) % 3 = 0.
    controller.setSelectedIndex((controller.selectedIndex() + 1) % count);
}

bool swingOpenOnPageZero(ui::Controller& c1) {
    playSound("door2");
    const bool opening = c1.selectedIndex() == 1;
    c1.setSelectedIndex(opening ? 0 : 1);
    return opening;
}

void addTapReaction(ui::Object& prop, std::function<void()> reaction) {
    auto running = std::make_shared<bool>(false);
    prop.onClick().add([running, reaction = std::move(reaction)] {
        if (*running) return;
        *running = true;
        // Clears the flag on every way out, an exception included; otherwise the prop would ignore
        // all later taps.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{*running};
        reaction();
    });
}

}  // namespace level
