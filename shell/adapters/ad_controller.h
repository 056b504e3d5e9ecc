#pragma once
// The ad network behind the host activity, and the reward completion of the
// stamina dialog. Off Android every host-activity call does nothing.
#include <string>

#include "engine/object.h"

class adController : public engine::Component {
public:
    static adController* instance;
    // Carry no behaviour.
    bool isShowed = false;
    int mAdTimes = 0;
    void onCreate() override;
    void onDestroy() override;
    // Host-activity calls; nothing off Android.
    void request_loadAD();
    void request_banner();
    void AdStart();
    // The ad slots the level dialogs and the end scene ask for; none here.
    void request_InfeedAd() {}
    void request_hide_InfeedAd() {}
    void remove_banner() {}
    void showInter() {}
    // The reward completion: the loading pane goes, the reward dispatch runs,
    // the music resumes.
    void callback_video();
    void request_recordEvent(const std::string& EventName);
    void request_quanping();
};
