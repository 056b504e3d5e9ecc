#pragma once
// The end scene after the last level: awards the medal, swaps to the end
// music, rolls ten credit pages on real time (6 s each) under the motorbike
// and, at the close button or 1 s after the last page, goes back to the main
// menu. The roll stops at the close, not when the scene unloads 2 s later.
#include <memory>

#include "UIQuillor/UI_ContentEnd.h"
#include "engine/object.h"
#include "engine/runtime.h"

class EndSceneController : public engine::Component {
public:
    static constexpr int kPages = 10;
    static constexpr int kPageMs = 6000;
    static constexpr int kLastWaitMs = 1000;

    std::shared_ptr<UIQuillor::UI_ContentEnd> m_UI_LevelCurrent;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void OnBtnReturnCallback();
    void disposeCurrentLevel();

private:
    void updateContent(int page);

    engine::CancelToken roll_;
    bool closed_ = false;
};
