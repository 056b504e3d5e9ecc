// The platform adapters against recording stand-ins of the services.
#include <gtest/gtest.h>

#include "engine/app.h"
#include "flow_world.h"
#include "services/analytics.h"
#include "services/anti_addiction.h"
#include "shell/adapters/ad_controller.h"
#include "shell/adapters/log.h"
#include "shell/adapters/taptap_controller.h"
#include "shell/adapters/umeng_controller.h"
#include "shell/sound_controller.h"

using shelltest::FlowTest;
using shelltest::World;

namespace {

// Puts a recording analytics service and a fake anti-addiction service in place of the real ones,
// loads a scene with the three controllers, and then calls those controllers as the game would.
// What they did is read back from the recorded call lists, the host bridge's calls, the log and
// the app's quit flag. The platform is chosen inside each test that depends on it, after the scene
// is loaded.
struct Adapters : FlowTest {
    std::shared_ptr<services::RecordingAnalytics> analytics = std::make_shared<services::RecordingAnalytics>();
    std::shared_ptr<services::FakeAntiAddiction> store = std::make_shared<services::FakeAntiAddiction>();
    void SetUp() override {
        FlowTest::SetUp();
        services::setAnalytics(analytics);
        services::setAntiAddiction(store);
        world.load(World::scene("Adapters", {"umengController", "taptapController", "adController"}));
        analytics->calls.clear();
        engine::AndroidBridge::clearCalls();
    }
    // Platform and services are global, so they are put back here to keep the next test from
    // inheriting them.
    void TearDown() override {
        engine::App::setPlatform(engine::Platform::Other);
        services::setAnalytics(nullptr);
        services::setAntiAddiction(nullptr);
    }
    static int count(const std::vector<std::string>& calls, const std::string& prefix) {
        int n = 0;
        // rfind with position 0 can match only at the very start, which makes it a prefix test;
        // the comparison then adds 0 or 1.
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

struct PlatformCase {
    engine::Platform platform;
    int starts;        // analytics started by umengLogin
    int hostCalls;     // host activity reached by the ad calls
    bool reports;      // level reports and events sent
};

class OnPlatform : public Adapters, public ::testing::WithParamInterface<PlatformCase> {};

// Runs the same four calls on each platform and compares the traces they leave with the row's
// numbers.
TEST_P(OnPlatform, SendsWhatThePlatformAllows) {
    const auto c = GetParam();
    engine::App::setPlatform(c.platform);
    umengController::instance->umengLogin();
    adController::instance->AdStart();
    umengController::instance->StartLevel("7");
    adController::instance->request_recordEvent("stage1");
    EXPECT_EQ(count(analytics->calls, "start"), c.starts);
    // The bridge list was emptied in SetUp, so its whole size is what AdStart and the calls around
    // it reached: 2 on Android, 0 elsewhere.
    EXPECT_EQ(static_cast<int>(engine::AndroidBridge::calls().size()), c.hostCalls);
    EXPECT_EQ(count(analytics->calls, "levelStart 7"), c.reports ? 1 : 0);
    EXPECT_EQ(count(analytics->calls, "event stage1"), c.reports ? 1 : 0);
    // The event is logged on every platform, even in the editor, where it is not sent.
    EXPECT_TRUE(World::logged("事件统计：stage1"));
}

// Starting and reporting are separate decisions: Other never starts analytics but still reports,
// while the editor does neither.
INSTANTIATE_TEST_SUITE_P(Platforms, OnPlatform,
                         ::testing::Values(PlatformCase{engine::Platform::Android, 1, 2, true},
                                           PlatformCase{engine::Platform::IPhone, 1, 0, true},
                                           PlatformCase{engine::Platform::WindowsEditor, 0, 0, false},
                                           PlatformCase{engine::Platform::Other, 0, 0, true}));

TEST_F(Adapters, HostActivityGetsTheTwoAdMethodsOnAndroid) {
    engine::App::setPlatform(engine::Platform::Android);
    adController::instance->request_loadAD();
    adController::instance->request_banner();
    EXPECT_EQ(engine::AndroidBridge::calls(),
              (std::vector<std::string>{"request_android_loadAD", "request_android_banner"}));
}

TEST_F(Adapters, TheFirstCheckMakesAndStoresAnIdAndTheNextReusesIt) {
    taptapController::instance->TapTapLogin();
    const std::string id = Prefs::userID();
    // The id has groups of 8, 4, 4, 4 and 12 characters: 32 plus 4 hyphens is 36, with the hyphens
    // at 8, 13, 18 and 23.
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
    EXPECT_EQ(store->calls.back(), "startup " + id);
    EXPECT_FALSE(store->config.storeLoginEnabled);
    EXPECT_FALSE(store->config.accountSwitchButtonEnabled);
    // The user's id goes to the service but must stay out of the log.
    EXPECT_FALSE(World::logged(id));
    taptapController::instance->TapTapLogin();
    EXPECT_EQ(Prefs::userID(), id);
    EXPECT_EQ(store->calls.back(), "startup " + id);
}

TEST_F(Adapters, Code500StartsAnalyticsAgainLoadsAdsAndEntersTheGame) {
    engine::App::setPlatform(engine::Platform::Android);
    taptapController::instance->TapTapLogin();
    store->report(500, "ok");
    // Only the start caused by code 500 is counted, since SetUp dropped the earlier records.
    EXPECT_EQ(count(analytics->calls, "start"), 1);
    EXPECT_EQ(engine::AndroidBridge::calls(),
              (std::vector<std::string>{"request_android_loadAD", "request_android_banner"}));
    EXPECT_EQ(store->calls.back(), "enterGame");
    EXPECT_TRUE(World::logged("code: 500 error Message: ok"));
    EXPECT_FALSE(engine::App::quitRequested());
}

TEST_F(Adapters, Code9002EndsTheServiceAndQuitsAnyOtherCodeDoesNothing) {
    taptapController::instance->TapTapLogin();
    // The unknown code comes first, while the quit flag is still clear; after 9002 it could prove
    // nothing.
    store->report(1234);
    EXPECT_FALSE(engine::App::quitRequested());
    store->report(9002);
    EXPECT_EQ(store->calls.back(), "exit");
    EXPECT_TRUE(engine::App::quitRequested());
    // The quit request outlives the test in global state and has to be cleared by hand.
    engine::App::clearQuit();
}

TEST_F(Adapters, AFailingStartIsLoggedAndTheGameGoesOn) {
    store->throwOnInit = true;
    taptapController::instance->TapTapLogin();
    EXPECT_TRUE(World::logged("anti-addiction check failed"));
    EXPECT_FALSE(engine::App::quitRequested());
}

TEST_F(Adapters, TheRewardCompletionRunsTheDispatchAndResumesTheMusic) {
    Prefs::TiLiNum(100);
    // The music is stopped first, so that finding it playing later proves that the callback
    // resumed it.
    soundController::instance->StopBGM();
    game().isTiliReward = true;
    adController::instance->callback_video();
    EXPECT_FALSE(game().isTiliReward);
    EXPECT_TRUE(soundController::instance->bgmSound.isPlaying());
    // The flag drops at once, but the stamina arrives some frames later: 100 + 10 = 110.
    world.frames(2);
    EXPECT_EQ(data().getTiLi(), 110);
}

TEST(GameLog, EachLevelWritesOneLine) {
    engine::Log::clearHistory();
    ETModel::Log::Info("trash n140 n55");
    ETModel::Log::Warning("w");
    ETModel::Log::Error(std::runtime_error("broken"));
    const auto& h = engine::Log::history();
    // With the history cleared first, exactly one entry per call is left, in call order, so h[2]
    // is the error built from the exception's text.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_NE(h[0].find("trash n140 n55"), std::string::npos);
    EXPECT_NE(h[2].find("broken"), std::string::npos);
}

}  // namespace
