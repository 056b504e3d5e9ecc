#pragma once
// A comic scene ("ManHua01", "ManHua02", "Help"): marks the comic seen, counts
// down, offers the skip button after 3 s, and at the end goes on to a level or
// back to the main menu, exactly once.
#include <string_view>

#include "engine/object.h"

namespace engine {
class TextLabel;
class PressButton;
}  // namespace engine

class manhuaController : public engine::Component {
public:
    static constexpr double kSkipAfter = 3.0;

    // Level to go to at the end; 0 = back to the main menu.
    int willGoToLevel = 0;
    // Seconds the comic lasts; counts down while it plays.
    int waitTime = 0;
    engine::Ref<engine::TextLabel> timeBoard;
    engine::Object* canvas = nullptr;
    bool musicend = false;
    engine::Ref<engine::PressButton> btnSkip;
    engine::Object* spineOBJ = nullptr;
    bool isBreak = false;

    // Editor values: "willGoToLevel", "waitTime", "musicend", and the object
    // paths "timeBoard" (a TextLabel), "canvas", "btnSkip" (a PressButton), "spineOBJ".
    void applyFields(const engine::FieldReader& f) override;
    void onStart() override;
    bool invoke(std::string_view action) override;

    // Ends the comic; a second call (a press in the frame the countdown ends) does nothing.
    void callback_skip();

private:
    void countdownTick();
    void showTime();
};
