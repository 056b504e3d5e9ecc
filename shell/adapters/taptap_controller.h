#pragma once
// The store's anti-addiction check: started once at launch; its answer either
// lets the game go on (analytics again, ads, "entered") or quits it.
#include "engine/object.h"

class taptapController : public engine::Component {
public:
    static taptapController* instance;
    void onCreate() override;
    void onDestroy() override;
    // A failure is logged and leaves the game running.
    void TapTapLogin();
    // The service's answer, on the main thread.
    static void onResult(int code, const std::string& message);
};
