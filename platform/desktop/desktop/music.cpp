/*
 * Streams WAV files: MusicStream::open() walks the file's chunks to its sound data, feed() reads a
 * block at a time into an SDL converter, and mixInto() adds converted bytes to the output, calling
 * feed() whenever the converter runs dry. MusicMixer keeps one such stream per source number and
 * runs the playing ones in mix(). Its sources are touched only under one lock, because the control
 * calls and the audio thread share them.
 */
#include "desktop/music.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace desktop {

namespace {
constexpr std::size_t kReadBlock = 8192;   // bytes of the file per read
constexpr std::size_t kMixBlock = 4096;    // bytes converted per step

Uint16 le16(const Uint8* p) { return static_cast<Uint16>(p[0] | (p[1] << 8)); }
Uint32 le32(const Uint8* p) { return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) | (static_cast<Uint32>(p[2]) << 16) | (static_cast<Uint32>(p[3]) << 24); }

// Values outside 0..1 are clamped first; 0.5 gives 64 of SDL's 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME)); }
}  // namespace

std::unique_ptr<MusicStream> MusicStream::open(const std::filesystem::path& file, const SDL_AudioSpec& out, std::string* why) {
    auto fail = [&](std::string reason) -> std::unique_ptr<MusicStream> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    // Owned from the first step on: an early return destroys the half-built stream, and the
    // destructor closes whatever was opened.
    std::unique_ptr<MusicStream> s(new MusicStream);
    s->rw_ = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!s->rw_) return fail(SDL_GetError());
    const Sint64 size = SDL_RWsize(s->rw_);
    Uint8 head[12];
    if (SDL_RWread(s->rw_, head, 1, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    Uint16 tag = 0, channels = 0, bits = 0;
    Uint32 rate = 0;
    bool haveFormat = false;
    for (;;) {
        Uint8 chunk[8];
        if (SDL_RWread(s->rw_, chunk, 1, 8) != 8) return fail("a WAV file without sound data");
        const Sint64 at = SDL_RWtell(s->rw_);
        const Sint64 length = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            Uint8 fmt[40] = {};
            const auto want = static_cast<std::size_t>(std::min<Sint64>(length, 40));
            if (length < 16 || SDL_RWread(s->rw_, fmt, 1, want) != want) return fail("a damaged WAV format");
            tag = le16(fmt);
            channels = le16(fmt + 2);
            rate = le32(fmt + 4);
            bits = le16(fmt + 14);
            // The extensible form names its sample type in a sub-format.
            if (tag == 0xFFFE && length >= 40) tag = le16(fmt + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("a WAV file without its format before the sound data");
            s->dataStart_ = at;
            s->dataBytes_ = std::min(length, size - at);
            break;
        }
        // The seek counts from the chunk's start, so it does not matter how much of the chunk was
        // read. RIFF chunks are padded to an even length: one of 5 bytes takes up 6.
        if (SDL_RWseek(s->rw_, at + length + (length & 1), RW_SEEK_SET) < 0) return fail("a damaged WAV file");
    }
    SDL_AudioFormat format = 0;
    if (tag == 1 && bits == 8) format = AUDIO_U8;
    else if (tag == 1 && bits == 16) format = AUDIO_S16LSB;
    else if (tag == 1 && bits == 32) format = AUDIO_S32LSB;
    else if (tag == 3 && bits == 32) format = AUDIO_F32LSB;
    if (format == 0 || channels == 0 || channels > 8 || rate == 0)
        return fail("WAV samples of a kind not streamed (format " + std::to_string(tag) + ", " + std::to_string(bits) + " bits)");
    // One sample for each channel: stereo 16-bit gives 2 * 16 / 8 = 4 bytes.
    s->frameBytes_ = channels * bits / 8;
    s->convert_ = SDL_NewAudioStream(format, static_cast<Uint8>(channels), static_cast<int>(rate), out.format, out.channels, out.freq);
    if (!s->convert_) return fail(SDL_GetError());
    s->outFormat_ = out.format;
    s->outFrameBytes_ = out.channels * SDL_AUDIO_BITSIZE(out.format) / 8;
    s->inRate_ = static_cast<int>(rate);
    s->outRate_ = out.freq;
    s->silence_ = format == AUDIO_U8 ? 0x80 : 0;
    // Rounded down to whole frames, so that a full block never splits one: at 12 bytes a frame,
    // 8184 of the 8192.
    s->in_.resize(kReadBlock / static_cast<std::size_t>(s->frameBytes_) * static_cast<std::size_t>(s->frameBytes_));
    s->out_.resize(kMixBlock);
    return s;
}

MusicStream::~MusicStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (rw_) SDL_RWclose(rw_);
}

void MusicStream::rewind() {
    SDL_AudioStreamClear(convert_);
    SDL_RWseek(rw_, dataStart_, RW_SEEK_SET);
    read_ = given_ = padded_ = 0;
}

// Frames are scaled to the output rate, rounded to the nearest, and only then turned into bytes,
// so the result is a whole number of output frames. 22050 frames at 22050 Hz become 44100 frames
// at 44100 Hz, which is 176400 bytes at 4 bytes a frame.
Sint64 MusicStream::onePass() const {
    const Sint64 frames = dataBytes_ / frameBytes_;
    return (frames * outRate_ + inRate_ / 2) / inRate_ * outFrameBytes_;
}

// Hands the converter one block, either the next sound or silence past the end. The second attempt
// serves a read that gave no whole frame: the first has then moved the end to where reading
// stopped, and the second wraps around or starts on the silence.
bool MusicStream::feed(bool loop) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (read_ >= dataBytes_) {
            if (!loop || dataBytes_ < frameBytes_) {
                // The converter holds back the last samples for its filter (and
                // SDL's flush does not give them all): silence after the end
                // pushes them out; what is given out stops at the file's length.
                if (padded_ >= static_cast<Sint64>(inRate_) * frameBytes_) return false;
                std::fill(in_.begin(), in_.end(), silence_);
                SDL_AudioStreamPut(convert_, in_.data(), static_cast<int>(in_.size()));
                padded_ += static_cast<Sint64>(in_.size());
                return true;
            }
            SDL_RWseek(rw_, dataStart_, RW_SEEK_SET);
            read_ = 0;
        }
        const auto want = static_cast<std::size_t>(std::min<Sint64>(static_cast<Sint64>(in_.size()), dataBytes_ - read_));
        std::size_t got = SDL_RWread(rw_, in_.data(), 1, want);
        // Only whole frames go in. With 10 bytes of data at 4 a frame, 8 are used, the last 2
        // count as nothing and the end moves to 8.
        got -= got % static_cast<std::size_t>(frameBytes_);
        if (got > 0) {
            SDL_AudioStreamPut(convert_, in_.data(), static_cast<int>(got));
            read_ += static_cast<Sint64>(got);
            return true;
        }
        dataBytes_ = read_;  // a file shorter than its header says ends where it ends
    }
    return false;
}

int MusicStream::mixInto(Uint8* out, int len, int volume, bool loop) {
    int done = 0;
    while (done < len) {
        // A stream that does not loop is also held to onePass(), which cuts off the silence that
        // feed() adds. With nothing available, feed() is asked for more and the loop tries again.
        int want = std::min({len - done, static_cast<int>(out_.size()), SDL_AudioStreamAvailable(convert_)});
        if (!loop) {
            const Sint64 left = onePass() - given_;
            if (left <= 0) break;
            want = static_cast<int>(std::min<Sint64>(want, left));
        }
        const int n = want > 0 ? SDL_AudioStreamGet(convert_, out_.data(), want) : 0;
        if (n > 0) {
            SDL_MixAudioFormat(out + done, out_.data(), outFormat_, static_cast<Uint32>(n), volume);
            done += n;
            given_ += n;
        } else if (!feed(loop)) {
            break;
        }
    }
    return done;
}

bool MusicMixer::play(int source, const std::filesystem::path& file, bool loop, float volume, std::string* why) {
    // Opened before the lock is taken, so that reading the file's head does not hold up the audio
    // thread. A failed open still replaces the old stream, with none.
    auto stream = MusicStream::open(file, spec_, why);
    std::lock_guard hold(lock_);
    Source& s = sources_[source];
    // The old stream goes when this call returns, outside the audio thread's way.
    std::swap(s.stream, stream);
    s.file = s.stream ? file : std::filesystem::path{};
    s.loop = loop;
    s.volume = mixVolume(volume);
    s.playing = s.stream != nullptr;
    s.ended = false;
    return s.playing;
}

bool MusicMixer::resume(int source, const std::filesystem::path& file, float volume) {
    std::lock_guard hold(lock_);
    auto it = sources_.find(source);
    if (it == sources_.end() || !it->second.stream || it->second.ended || it->second.file != file) return false;
    it->second.volume = mixVolume(volume);
    it->second.playing = true;
    return true;
}

void MusicMixer::pause(int source) {
    std::lock_guard hold(lock_);
    if (auto it = sources_.find(source); it != sources_.end()) it->second.playing = false;
}

void MusicMixer::stop(int source) {
    // Declared before the lock and so destroyed after it is released: the file is closed outside
    // the lock.
    std::unique_ptr<MusicStream> gone;
    std::lock_guard hold(lock_);
    if (auto it = sources_.find(source); it != sources_.end()) {
        std::swap(gone, it->second.stream);
        it->second.playing = false;
    }
}

void MusicMixer::setVolume(int source, float volume) {
    std::lock_guard hold(lock_);
    if (auto it = sources_.find(source); it != sources_.end()) it->second.volume = mixVolume(volume);
}

bool MusicMixer::playing(int source) const {
    std::lock_guard hold(lock_);
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.playing;
}

// Sound is added to what `out` already holds, so the caller fills it with silence or other sound
// beforehand.
void MusicMixer::mix(Uint8* out, int len) {
    std::lock_guard hold(lock_);
    for (auto& [id, s] : sources_) {
        if (!s.playing || !s.stream) continue;
        // Fewer bytes than asked for mean that the track is over; `ended` then keeps resume() from
        // going on with it.
        if (s.stream->mixInto(out, len, s.volume, s.loop) < len) s.playing = false, s.ended = true;
    }
}

void SDLCALL MusicMixer::mixHook(void* mixer, Uint8* out, int len) { static_cast<MusicMixer*>(mixer)->mix(out, len); }

}  // namespace desktop
