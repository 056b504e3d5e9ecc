#pragma once
// Reports to the mobile analytics service. Started on the phone platforms
// only; the four reports are skipped in the editor on Windows.
#include <string>

#include "engine/object.h"

namespace ETModel {

class umengController : public engine::Component {
public:
    static umengController* instance;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // Starts the service on the phone platforms; elsewhere nothing.
    void umengLogin();
    void StartLevel(const std::string& level);
    void FinishLevel(const std::string& level);
    void FailLevel(const std::string& level);
    void UmengEvent(const std::string& key);
};

}  // namespace ETModel

using ETModel::umengController;
