#pragma once
// Music streamed from its file. A track converted whole to the mixer's format
// (44.1 kHz stereo 16-bit) is several megabytes for a minute of sound; read a
// block at a time and converted as it plays, it costs a few kilobytes.
// Effects stay whole clips: they are short and must start at once.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace desktop {

// One WAV file of PCM samples (8, 16 or 32-bit integers, 32-bit floats),
// read from its data block by block and converted to the output format.
class MusicStream {
public:
    // nullptr, with the reason, when the file is no such WAV (compressed ones among them).
    static std::unique_ptr<MusicStream> open(const std::filesystem::path& file, const SDL_AudioSpec& out, std::string* why);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Adds up to `len` bytes of sound at `volume` (0..SDL_MIX_MAXVOLUME) into `out`;
    // a loop goes on from the start without a gap. Returns the bytes added, fewer
    // than `len` only once a stream that does not loop has ended.
    int mixInto(Uint8* out, int len, int volume, bool loop);
    void rewind();

private:
    MusicStream() = default;
    bool feed(bool loop);  // one block more into the converter; false at the end

    SDL_RWops* rw_ = nullptr;
    SDL_AudioStream* convert_ = nullptr;
    SDL_AudioFormat outFormat_ = AUDIO_S16SYS;
    Sint64 dataStart_ = 0, dataBytes_ = 0, read_ = 0;
    int frameBytes_ = 1, outFrameBytes_ = 4, inRate_ = 1, outRate_ = 1;
    Sint64 given_ = 0;   // bytes given out since the start
    Sint64 padded_ = 0;  // bytes of silence after the end, which push the converter's last samples out
    Uint8 silence_ = 0;
    std::vector<Uint8> in_, out_;
    Sint64 onePass() const;  // bytes given out for the whole file
};

// The music sources playing at once, each with its own stream, loop and
// volume, mixed together on the audio thread.
class MusicMixer {
public:
    explicit MusicMixer(const SDL_AudioSpec& out) : spec_(out) {}

    // Starts the source from the start of its file; false (and the reason) when the file cannot be streamed.
    bool play(int source, const std::filesystem::path& file, bool loop, float volume, std::string* why);
    // Goes on where pause() left it; false when there is nothing to go on with
    // (another file, never started, or a track that played to its end).
    bool resume(int source, const std::filesystem::path& file, float volume);
    void pause(int source);
    void stop(int source);
    void setVolume(int source, float volume);
    bool playing(int source) const;

    // The audio thread: adds every playing source into `out`.
    void mix(Uint8* out, int len);
    static void SDLCALL mixHook(void* mixer, Uint8* out, int len);

private:
    struct Source {
        std::unique_ptr<MusicStream> stream;
        std::filesystem::path file;
        bool loop = true;
        bool playing = false;
        bool ended = false;
        int volume = SDL_MIX_MAXVOLUME;
    };
    SDL_AudioSpec spec_;
    mutable std::mutex lock_;
    std::map<int, Source> sources_;
};

}  // namespace desktop
