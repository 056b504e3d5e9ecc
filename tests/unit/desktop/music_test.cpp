// Music streamed from its file plays what the whole clip played: every sample,
// looping without a gap, paused and resumed where it was, at each source's volume.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "desktop/audio.h"
#include "desktop/music.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using desktop::MusicMixer;
using desktop::MusicStream;

// A folder of its own for the test's files, removed after.
struct Folder {
    fs::path dir;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "tailwag-music-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~Folder() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// A WAV file: the format block, then `extra` (another block to skip), then the data.
fs::path writeWav(const fs::path& file, unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits,
                  const std::string& data, const std::string& extra = "") {
    std::string fmt;
    put16(fmt, tag);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, rate * channels * bits / 8);
    put16(fmt, channels * bits / 8);
    put16(fmt, bits);
    std::string body = "WAVEfmt ";
    put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt + extra + "data";
    put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string all = "RIFF";
    put32(all, static_cast<std::uint32_t>(body.size()));
    std::ofstream(file, std::ios::binary) << all << body;
    return file;
}

// Stereo 16-bit frames whose samples are all different, as bytes.
std::string frames(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        put16(s, static_cast<unsigned>(static_cast<std::uint16_t>(i * 7 - 3000)));
        put16(s, static_cast<unsigned>(static_cast<std::uint16_t>(-i * 5 + 1000)));
    }
    return s;
}

SDL_AudioSpec cdSpec() {
    SDL_AudioSpec s{};
    s.freq = 44100;
    s.format = AUDIO_S16LSB;
    s.channels = 2;
    return s;
}

std::vector<std::int16_t> samples(const std::vector<Uint8>& bytes) {
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

TEST(Music, AStreamPlaysTheFileAndLoopsWithoutAGap) {
    Folder f;
    ASSERT_FALSE(f.dir.empty());
    const std::string data = frames(5000);
    // An unknown block before the data is stepped over.
    const auto file = writeWav(f.dir / "t.wav", 1, 2, 44100, 16, data, std::string("LIST\x04\0\0\0abcd", 12));
    struct Case {
        bool loop;
        std::string expect;
    };
    const Case cases[] = {
        {false, data + std::string(data.size() + 2000, '\0')},
        {true, data + data + data.substr(0, 2000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop ? "loop" : "once");
        std::string why;
        auto s = MusicStream::open(file, cdSpec(), &why);
        ASSERT_NE(s, nullptr) << why;
        std::vector<Uint8> out(c.expect.size(), 0);
        // In pieces of the sizes an audio device asks for.
        const int pieces[] = {1024, 4096, 333 * 4};
        int done = 0;
        for (int k = 0; done < static_cast<int>(out.size()); ++k) {
            const int want = std::min(pieces[k % 3], static_cast<int>(out.size()) - done);
            const int n = s->mixInto(out.data() + done, want, SDL_MIX_MAXVOLUME, c.loop);
            EXPECT_TRUE(n == want || !c.loop);
            done += want;
        }
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expect);
    }
}

TEST(Music, OnlyPlainSamplesAreStreamed) {
    Folder f;
    ASSERT_FALSE(f.dir.empty());
    const std::string data(400, '\x10');
    struct Case {
        const char* name;
        fs::path file;
        bool streamed;
    };
    std::ofstream(f.dir / "text.wav") << "not a sound at all";
    const Case cases[] = {
        {"16-bit", writeWav(f.dir / "a.wav", 1, 1, 22050, 16, data), true},
        {"8-bit", writeWav(f.dir / "b.wav", 1, 2, 11025, 8, data), true},
        {"float", writeWav(f.dir / "c.wav", 3, 2, 48000, 32, data), true},
        {"ADPCM", writeWav(f.dir / "d.wav", 2, 1, 22050, 4, data), false},
        {"24-bit", writeWav(f.dir / "e.wav", 1, 1, 22050, 24, data), false},
        {"no WAV", f.dir / "text.wav", false},
        {"no file", f.dir / "none.wav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto s = MusicStream::open(c.file, cdSpec(), &why);
        EXPECT_EQ(s != nullptr, c.streamed);
        EXPECT_EQ(why.empty(), c.streamed) << why;
    }
}

// What the mixer made of a whole clip before (converted at loading) and the
// stream now (converted as it plays) are the same sound.
TEST(Music, AStreamSoundsLikeTheWholeClip) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0);
    SDL_AudioSpec spec{};
    int channels = 0;
    Mix_QuerySpec(&spec.freq, &spec.format, &channels);
    spec.channels = static_cast<Uint8>(channels);
    Folder f;
    ASSERT_FALSE(f.dir.empty());
    // Half a second of a chord, mono at half the device's rate, as the placeholder music is made.
    std::string data;
    for (int i = 0; i < 11025; ++i) {
        const double t = i / 22050.0;
        const double v = 0.3 * std::sin(2 * std::numbers::pi * 220 * t) + 0.2 * std::sin(2 * std::numbers::pi * 330 * t);
        put16(data, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767)))));
    }
    const auto file = writeWav(f.dir / "m.wav", 1, 1, 22050, 16, data);
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    auto whole = samples(std::vector<Uint8>(chunk->abuf, chunk->abuf + chunk->alen));
    auto s = MusicStream::open(file, spec, nullptr);
    ASSERT_NE(s, nullptr);
    std::vector<Uint8> bytes(chunk->alen + 4096, 0);
    const int n = s->mixInto(bytes.data(), static_cast<int>(bytes.size()), SDL_MIX_MAXVOLUME, false);
    bytes.resize(static_cast<std::size_t>(n));
    auto streamed = samples(bytes);
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    // As long, and sample by sample the same but for rounding.
    EXPECT_EQ(streamed.size(), whole.size());
    int worst = 0;
    for (std::size_t i = 0; i + 1 < std::min(streamed.size(), whole.size()); i += 2) {
        EXPECT_EQ(streamed[i], streamed[i + 1]) << "frame " << i / 2 << " is not the same on both sides";
        worst = std::max(worst, std::abs(streamed[i] - whole[i]));
    }
    EXPECT_LE(worst, 4);
}

TEST(Music, SourcesPauseResumeAndMixAtTheirOwnVolume) {
    Folder f;
    ASSERT_FALSE(f.dir.empty());
    // Two tracks of constant level, one of another file.
    std::string a, b;
    for (int i = 0; i < 2000; ++i) put16(a, 1000), put16(a, 1000), put16(b, 300), put16(b, 300);
    const auto fa = writeWav(f.dir / "a.wav", 1, 2, 44100, 16, a);
    const auto fb = writeWav(f.dir / "b.wav", 1, 2, 44100, 16, b);
    MusicMixer mixer(cdSpec());
    auto level = [&](int frameCount) {
        std::vector<Uint8> out(static_cast<std::size_t>(frameCount) * 4, 0);
        mixer.mix(out.data(), static_cast<int>(out.size()));
        return samples(out);
    };
    ASSERT_TRUE(mixer.play(1, fa, false, 1.0f, nullptr));
    EXPECT_EQ(level(500).back(), 1000);
    ASSERT_TRUE(mixer.play(2, fb, true, 0.5f, nullptr));
    EXPECT_EQ(level(500).back(), 1000 + 150);
    mixer.pause(1);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_EQ(level(500).back(), 150);
    mixer.setVolume(2, 1.0f);
    EXPECT_FALSE(mixer.resume(1, fb, 1.0f));  // another file: starts over instead
    EXPECT_TRUE(mixer.resume(1, fa, 1.0f));
    // Source 1 has 1000 frames left of its 2000: it ends within the next 1500, source 2 loops on.
    auto tail = level(1500);
    EXPECT_EQ(tail[999 * 2], 1300);
    EXPECT_EQ(tail[1000 * 2], 300);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_TRUE(mixer.playing(2));
    EXPECT_FALSE(mixer.resume(1, fa, 1.0f));  // played to its end
    mixer.stop(2);
    EXPECT_EQ(level(10).back(), 0);
    EXPECT_FALSE(mixer.play(3, f.dir / "none.wav", true, 1.0f, nullptr));
}

int channelsStopped = 0;

// Music that can be streamed takes no mixer channel; a kind that cannot
// (24-bit samples here) is played whole on a channel kept for music, and
// pauses and resumes there.
TEST(Music, WhatCannotBeStreamedPlaysAsAWholeClip) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Folder f;
    ASSERT_FALSE(f.dir.empty());
    fs::create_directories(f.dir / "audio");
    writeWav(f.dir / "audio" / "plain.wav", 1, 2, 44100, 16, frames(44100));
    writeWav(f.dir / "audio" / "deep.wav", 1, 1, 44100, 24, std::string(3 * 44100, '\x20'));
    auto audio = desktop::MixerAudio::open({f.dir});
    ASSERT_NE(audio, nullptr);
    // SDL_mixer marks a pause with the milliseconds since SDL started: one in the very first is lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    engine::Log::clearHistory();
    Mix_ChannelFinished([](int) { ++channelsStopped; });
    struct Case {
        const char* clip;
        bool onChannel;
    };
    for (const Case& c : {Case{"plain", false}, Case{"deep", true}}) {
        SCOPED_TRACE(c.clip);
        const engine::Clip clip{c.clip, std::string("audio/") + c.clip + ".wav"};
        audio->sourcePlay(7, clip, true, 0.5f, false);
        EXPECT_EQ(Mix_Playing(-1) > 0, c.onChannel);
        audio->sourcePause(7);
        EXPECT_EQ(Mix_Paused(-1) > 0, c.onChannel);
        channelsStopped = 0;
        audio->sourcePlay(7, clip, true, 0.5f, true);
        EXPECT_EQ(channelsStopped, 0) << "resumed by starting over";
        EXPECT_EQ(Mix_Paused(-1), 0);
        EXPECT_EQ(Mix_Playing(-1) > 0, c.onChannel);
    }
    // Back to a streamed track: the channel is given up.
    audio->sourcePlay(7, {"plain", "audio/plain.wav"}, true, 0.5f, false);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(engine::Log::history(), std::vector<std::string>{});
    Mix_ChannelFinished(nullptr);
    audio.reset();
}

}  // namespace
