/*
 * Plays the engine's clips through SDL_mixer. A clip becomes a relative file name, which is looked
 * up in the sound folders in order; one-shot effects play from cached chunks on any free channel.
 * A source is offered to the hooked music mixer first and falls back to a whole chunk on one of
 * the reserved channels. Since a source may be on either path, pausing and volume go to both.
 */
#include "desktop/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/log.h"

namespace desktop {

namespace {
constexpr int kChannels = 24;
// Channels 0 to 3 are kept out of the automatic choice, which leaves 20 for effects.
constexpr int kMusicChannels = 4;  // reserved for music sources, the rest for effects

// A clip without a file of its own is found by name: "dog2" becomes "audio/dog2.wav".
std::string fileOf(const engine::Clip& clip) { return clip.file.empty() ? "audio/" + clip.name + ".wav" : clip.file; }
// The clamp matters because Mix_Volume takes a negative value as a query and changes nothing. With
// a maximum of 128, 0.5 gives 64 and 1.5 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

// The order is the priority: a file in an earlier folder hides its namesake in a later one. An
// empty variable adds no folder.
std::vector<std::filesystem::path> defaultSoundFolders(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> out;
    out.emplace_back(TAILWAG_GENERATED_DIR);
    if (const char* s = std::getenv("TAILWAG_SOUNDS"); s && *s) out.emplace_back(s);
    out.push_back(assets);
    return out;
}

// Returns null when the subsystem or the device cannot be opened, so the caller must be able to
// run without sound.
std::shared_ptr<MixerAudio> MixerAudio::open(std::vector<std::filesystem::path> folders) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::warning(std::string("desktop: no sound: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::warning(std::string("desktop: no sound: ") + Mix_GetError());
        // The audio subsystem stays up: quitting it here waits for the driver's
        // device-watching thread (about a tenth of a second) and gains nothing.
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    auto audio = std::make_shared<MixerAudio>(std::move(folders));
    SDL_AudioSpec spec{};
    int channels = 0;
    // The music mixer is built for the format the device really has, which may differ from the one
    // requested.
    Mix_QuerySpec(&spec.freq, &spec.format, &channels);
    spec.channels = static_cast<Uint8>(channels);
    audio->music_ = std::make_unique<MusicMixer>(spec);
    Mix_HookMusic(&MusicMixer::mixHook, audio->music_.get());
    return audio;
}

MixerAudio::MixerAudio(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

// The hook holds a raw pointer to the music mixer, so it goes first; channels are halted before
// the chunks they play are freed.
MixerAudio::~MixerAudio() {
    if (music_) Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path MixerAudio::locate(const engine::Clip& clip) const {
    const std::string file = fileOf(clip);
    std::error_code ec;
    for (auto& dir : folders_) {
        auto p = dir / file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Failed loads are cached as null too: a missing file is logged once and not looked for again,
// even if it appears later.
Mix_Chunk* MixerAudio::chunk(const engine::Clip& clip) {
    const std::string file = fileOf(clip);
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    auto path = locate(clip);
    if (!path.empty()) c = Mix_LoadWAV(path.string().c_str());
    if (!c && reported_.insert(file).second)
        engine::Log::warning("desktop: sound \"" + clip.name + "\" has no clip (" + file +
                             (path.empty() ? " is in no sound folder)" : std::string(": ") + Mix_GetError() + ")"));
    chunks_[file] = c;
    return c;
}

void MixerAudio::playOneShot(const engine::Clip& clip) {
    // With no free channel the call fails and the effect is simply dropped.
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(-1, c, 0);
}

int MixerAudio::channelOf(int source) {
    auto& s = sources_[source];
    // Channels are dealt out in turn, so the fifth source gets channel 0 again and shares it with
    // the first until sourcePlay settles the owner.
    if (s.channel < 0) s.channel = nextReserved_++ % kMusicChannels;
    return s.channel;
}

void MixerAudio::sourcePlay(int source, const engine::Clip& clip, bool loop, float volume, bool resume) {
    const std::string file = fileOf(clip);
    if (music_) {
        const auto path = locate(clip);
        if (resume && !path.empty() && music_->resume(source, path, volume)) return;
        auto it = sources_.find(source);
        const bool onChannel = it != sources_.end() && it->second.channel >= 0;
        // A whole clip paused on its channel goes on there.
        const bool pausedClip = onChannel && resume && it->second.file == file && Mix_Paused(it->second.channel);
        if (!pausedClip && !path.empty() && music_->play(source, path, loop, volume, nullptr)) {
            if (onChannel) {
                // The music mixer has taken over, so the source's old chunk must not sound along
                // with it; the cleared name keeps a later resume from matching it.
                Mix_HaltChannel(it->second.channel);
                it->second.file.clear();
            }
            return;
        }
        if (path.empty()) music_->stop(source);
    }
    // From here the source plays as a whole chunk. Any other source on this channel loses it, so
    // its later pause or volume calls cannot touch this sound.
    const int ch = channelOf(source);
    auto& s = sources_[source];
    // Another source may have taken the channel since.
    for (auto& [id, other] : sources_)
        if (id != source && other.channel == ch) other.channel = -1, other.file.clear();
    Mix_Volume(ch, mixVolume(volume));
    // Only the same file, still paused, continues where it stopped; anything else starts from the
    // beginning.
    if (resume && s.file == file && Mix_Paused(ch)) {
        Mix_Resume(ch);
        return;
    }
    Mix_HaltChannel(ch);
    // Cleared before loading, so a failed load leaves no name behind for a resume to match.
    s.file.clear();
    if (Mix_Chunk* c = chunk(clip)) {
        Mix_PlayChannel(ch, c, loop ? -1 : 0);
        s.file = file;
    }
}

void MixerAudio::sourcePause(int source) {
    if (music_) music_->pause(source);
    auto it = sources_.find(source);
    if (it != sources_.end() && it->second.channel >= 0) Mix_Pause(it->second.channel);
}

void MixerAudio::sourceVolume(int source, float volume) {
    if (music_) music_->setVolume(source, volume);
    auto it = sources_.find(source);
    if (it != sources_.end() && it->second.channel >= 0) Mix_Volume(it->second.channel, mixVolume(volume));
}

}  // namespace desktop
