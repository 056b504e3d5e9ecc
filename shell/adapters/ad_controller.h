#pragma once
// The ad network behind the host activity.
#include "engine/object.h"

class adController : public engine::Component {
public:
    static adController* instance;
    bool isShowed = false;
    int mAdTimes = 0;
    void onCreate() override;
    void onDestroy() override;
    // Host-activity calls; nothing off Android.
    void request_loadAD();
    void request_banner();
};
