#pragma once
// Sound through SDL_mixer: one-shot effects, loaded whole, on free channels;
// music sources streamed from their files (desktop/music.h), each on its own,
// so two tracks can cross over. A music file that cannot be streamed (a
// compressed WAV) is loaded whole and played on a channel kept for music.
// Clips are found by their file ("audio/<name>.wav") under the sound folders
// in order; a clip that is nowhere plays nothing and is logged once.
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/music.h"
#include "engine/audio.h"

namespace desktop {

// The placeholder clips made at build time, $TAILWAG_SOUNDS, then the assets folder.
std::vector<std::filesystem::path> defaultSoundFolders(const std::filesystem::path& assets);

class MixerAudio : public engine::AudioBackend {
public:
    // Opens the audio device; nullptr (and one log line) when there is none.
    static std::shared_ptr<MixerAudio> open(std::vector<std::filesystem::path> folders);
    ~MixerAudio() override;

    void playOneShot(const engine::Clip& clip) override;
    void sourcePlay(int source, const engine::Clip& clip, bool loop, float volume, bool resume) override;
    void sourcePause(int source) override;
    void sourceVolume(int source, float volume) override;

    // Where a clip's file is; empty when it is in no folder.
    std::filesystem::path locate(const engine::Clip& clip) const;

    explicit MixerAudio(std::vector<std::filesystem::path> folders);

private:
    Mix_Chunk* chunk(const engine::Clip& clip);
    int channelOf(int source);

    std::vector<std::filesystem::path> folders_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: missing
    std::set<std::string> reported_;
    struct Source {
        int channel = -1;
        std::string file;
    };
    std::map<int, Source> sources_;  // sources played from whole clips
    int nextReserved_ = 0;
    std::unique_ptr<MusicMixer> music_;  // nullptr without an open device
};

}  // namespace desktop
