// Random taps, drags and waits over the whole shell, from a first run on:
// nothing may crash (the sanitizer build checks memory), the store stays
// readable and stamina stays within its bounds.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "RulesFit/RulesFitBinder.h"
#include "UIQuillor/UIQuillorBinder.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "runner/runner.h"
#include "shell/boot.h"
#include "shell/data_controller.h"
#include "shell/packages.h"

namespace {

std::string randomScenario(unsigned seed, int steps) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, 1279), y(0, 719), kind(0, 99), frames(1, 90);
    std::ostringstream s;
    s << "launch\n";
    for (int i = 0; i < steps; ++i) {
        int k = kind(rng);
        if (k < 55) {
            s << "press " << x(rng) << " " << y(rng) << "\nrelease\n";
        } else if (k < 70) {
            s << "press " << x(rng) << " " << y(rng) << "\n";
            for (int m = 0; m < 4; ++m) s << "move " << x(rng) << " " << y(rng) << "\n";
            s << "release\n";
        } else if (k < 98) {
            s << "frames " << frames(rng) << "\n";
        } else {
            s << "launch\n";  // a new run on the same store
        }
    }
    s << "wait 5\n";
    return s.str();
}

class RandomInput : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomInput, TheShellSurvivesAndKeepsItsStore) {
    shell::setBinder("UIQuillor", [] { UIQuillor::UIQuillorBinder::BindAll(); });
    shell::setBinder("RulesFit", [] { RulesFit::RulesFitBinder::BindAll(); });
    runner::Options opt;
    opt.assets = TAILWAG_ASSETS_DIR;
    opt.seed = GetParam();
    runner::Runner r(opt);
    r.setBoot([](runner::Runner& run) { return shell::boot(run.options().assets); });
    std::string text = randomScenario(GetParam(), 400);
    testing::internal::CaptureStdout();
    int rc = r.runText(text, "random");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    auto& store = engine::Preferences::store();
    EXPECT_TRUE(store.hasKey("InitState"));
    int stamina = store.getInt("TiLiNum");
    EXPECT_GE(stamina, 0);
    EXPECT_LE(stamina, DataController::kMaxTiLi);
    // The file on disk reads back as the same store.
    engine::FilePrefStore again(r.prefsFile());
    EXPECT_TRUE(again.setAside().empty());
    EXPECT_EQ(again.getInt("TiLiNum"), stamina);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
