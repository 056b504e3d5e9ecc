#pragma once
// The end scene after the last level. Until the end view exists it leads
// straight back to the main menu.
#include "engine/object.h"

class EndSceneController : public engine::Component {
public:
    void onStart() override;
};
