#pragma once
// Persistent owner of the loading pane; the pane itself comes with the loading screens.
#include "engine/object.h"

class LoadingCanvasController : public engine::Component {
public:
    static LoadingCanvasController* instance;
    void onCreate() override;
    void onDestroy() override;
};
