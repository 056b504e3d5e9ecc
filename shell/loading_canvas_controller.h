#pragma once
// Persistent owner of the loading pane ("ui://nttwkbgrrz1yto"). Nothing in the
// game shows the pane, so hideLoading normally finds none.
#include <memory>

#include "engine/object.h"

namespace ui {
class Component;
}

class LoadingCanvasController : public engine::Component {
public:
    static LoadingCanvasController* instance;
    static constexpr const char* kPaneUrl = "ui://nttwkbgrrz1yto";
    static constexpr double kPaneStays = 3.0;

    std::shared_ptr<ui::Component> _modalWaitPane;

    void onCreate() override;
    void onDestroy() override;
    // The pane on top of everything, hidden again after 3 s.
    void showLoading();
    // Off the root and disposed when one is held; else nothing.
    void hideLoading();
};
