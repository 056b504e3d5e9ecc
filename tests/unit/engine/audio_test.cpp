// Audio sources may outlive everything else at exit: the game's persistent
// objects (the sound controller's sources) are destroyed with the runtime,
// after the statics made later. Under AddressSanitizer a source touching freed
// audio state there stops the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio.h"

namespace {

TEST(AudioDeathTest, ASourceDestroyedAtExitAfterTheOtherStatics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the holder is made before the audio state
    EXPECT_EXIT(
        {
            static std::unique_ptr<engine::AudioSource> held;
            held = std::make_unique<engine::AudioSource>();
            held->play();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
