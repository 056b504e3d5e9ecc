#pragma once
#include "engine/object.h"

class rateController : public engine::Component {
public:
    static rateController* instance;
    void onCreate() override;
    void onDestroy() override;
    // Closing the rate dialog; the store page is not opened from the game.
    void rateInGame() {}
};
