/*
 * Tests how the sound controller looks up effects by name and how it starts, pauses and resumes
 * the two music sources. The fixture builds a controller from JSON fields, as a scene file would,
 * and hands out the live instance. Most tests then read the engine's list of played clips or the
 * state of the sources. Where the order of calls matters, a recording backend takes the place of
 * the real one.
 */
#include <gtest/gtest.h>

#include "shell/sound_controller.h"
#include "shell_world.h"

using shelltest::World;

namespace {

struct Sound : ::testing::Test {
    World world;
    // The list holds "win" twice with different files, so that a lookup has a duplicate to choose
    // from. soundIsOn is the switch for effects.
    soundController& make(bool soundIsOn) {
        nlohmann::json fields = {{"soundIsOn", soundIsOn},
                                 {"sound_List",
                                  {{{"soundName", "win"}, {"audioClip", "audio/win.wav"}},
                                   {{"soundName", "over"}, {"audioClip", "audio/over.wav"}},
                                   {{"soundName", "win"}, {"audioClip", "audio/win-copy.wav"}}}},
                                 {"bgmSound", {{"clip", "audio/bgm.wav"}, {"loop", true}, {"volume", 0.5}}},
                                 {"bgmSound2", {{"clip", "audio/bgm2.wav"}}}};
        world.load({{"name", "S"},
                    {"objects", {{{"name", "sound"}, {"components", {{{"type", "soundController"}, {"fields", fields}}}}}}}});
        EXPECT_NE(soundController::instance, nullptr);
        return *soundController::instance;
    }
};

TEST_F(Sound, PlaysTheFirstEntryOfAName) {
    auto& s = make(true);
    EXPECT_EQ(s.FindSound("win"), 0u);
    s.PlayingSound("win");
    s.PlayingSound("win");  // overlapping calls both play
    ASSERT_EQ(engine::Audio::played(), (std::vector<std::string>{"win", "win"}));
    EXPECT_FLOAT_EQ(s.bgmSound.volume(), 0.5f);
}

TEST_F(Sound, AMissingNamePlaysNothing) {
    auto& s = make(true);
    // The size of the list, one past the last index, is the answer for "not found"; callers must
    // check it before they index.
    EXPECT_EQ(s.FindSound("nope"), s.sound_List.size());
    s.PlayingSound("nope");
    EXPECT_TRUE(engine::Audio::played().empty());
}

TEST_F(Sound, SoundOffSilencesEffectsButNotTheMusic) {
    auto& s = make(false);
    s.PlayingSound("win");
    s.PlayGameOver();
    EXPECT_TRUE(engine::Audio::played().empty());
    s.PlayBGM();
    s.PlayBGM2();
    EXPECT_TRUE(s.bgmSound.isPlaying());
    EXPECT_TRUE(s.bgmSound2.isPlaying());
    s.StopBGM();
    s.StopBGM2();
    EXPECT_FALSE(s.bgmSound.isPlaying());
    EXPECT_FALSE(s.bgmSound2.isPlaying());
}

// Records what the music sources are asked to do.
struct Recorder : engine::AudioBackend {
    std::vector<std::string> calls;
    void playOneShot(const engine::Clip& c) override { calls.push_back("shot " + c.name); }
    // resume tells a paused source going on from a fresh start, a difference isPlaying cannot
    // show.
    void sourcePlay(int, const engine::Clip& c, bool, float, bool resume) override {
        calls.push_back((resume ? "resume " : "start ") + c.file);
    }
    void sourcePause(int) override { calls.push_back("pause"); }
    void sourceVolume(int, float) override {}
};

TEST_F(Sound, PlayBGMNeverRestartsAndJinglesPauseTheMusic) {
    auto rec = std::make_shared<Recorder>();
    // Set before the scene loads, so that no call to a source is missed.
    engine::Audio::setBackend(rec);
    auto& s = make(true);
    s.PlayBGM();
    // The music is already playing, so this second call must leave no entry in the record.
    s.PlayBGM();
    s.PlayGameWin();
    EXPECT_FALSE(s.bgmSound.isPlaying());
    s.togglePlayBGM();
    // The backend is shared by the whole process, so the recorder is taken out again; rec still
    // holds its calls for the check below.
    engine::Audio::setBackend(nullptr);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"start audio/bgm.wav", "pause", "shot win", "resume audio/bgm.wav"}));
}

TEST_F(Sound, ABrokenListEntryIsReportedAndSkipped) {
    // The first entry has a number where soundName needs a text. It is dropped with a log line
    // that gives its index, and the valid entry after it is still loaded.
    world.load({{"name", "S"},
                {"objects",
                 {{{"name", "sound"},
                   {"components",
                    {{{"type", "soundController"},
                      {"fields", {{"sound_List", {{{"soundName", 3}}, {{"soundName", "x"}, {"audioClip", "audio/x.wav"}}}}}}}}}}}}});
    ASSERT_NE(soundController::instance, nullptr);
    EXPECT_EQ(soundController::instance->sound_List.size(), 1u);
    EXPECT_TRUE(World::logged("sound_List[0]"));
}

}  // namespace
