#pragma once
// The tips loading overlay of a change to the main menu: ten tips of the
// current language in a random order, one every 500 ms of real time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UIQuillor/UI_UILoadingWithBack_Base.h"

namespace UIQuillor {

class UI_UILoadingWithBack : public UI_UILoadingWithBack_Base {
public:
    static constexpr int kTipMs = 500;

    // Shows the first tip now and the next ones later; returns at once. The
    // rotation ends by itself when the overlay is disposed.
    void Init();
    // The ten tips of the current language, in their fixed order (empty for
    // a language outside the five).
    static std::vector<std::string> AddTipsListLanguage();
    static std::vector<std::string> tipsOf(const std::string& language);

    // Tests fix the order (also through the setting "loadingTipsSeed");
    // unset, each showing is seeded afresh.
    static std::optional<std::uint64_t> seedOverride;
};

}  // namespace UIQuillor
