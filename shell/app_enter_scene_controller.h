#pragma once
// The entry scene's component: adds the packages, shows the logo with the
// version, has the stored state set up and, 2 s later, starts the
// anti-addiction check and leaves for the help comic or the main menu.
#include <memory>

#include "engine/object.h"

namespace UIQuillor {
class UI_UILogo;
}

class AppEnterSceneController : public engine::Component {
public:
    // Null once the entry scene is gone.
    static AppEnterSceneController* Instance;
    // Editor value of the entry scene, kept for the whole run (the main menu
    // reads it long after the entry scene was unloaded).
    static bool isOpenAll;

    std::shared_ptr<UIQuillor::UI_UILogo> m_UI_UILogo;

    static constexpr double kLeaveAfter = 2.0;
    static constexpr double kLogoStays = 0.5;

    void applyFields(const engine::FieldReader& f) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
};

// Shows the logo overlay on the UI root; nullptr (and a log line) when the
// package lacks it.
std::shared_ptr<UIQuillor::UI_UILogo> showLogoOverlay();
