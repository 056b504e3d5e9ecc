/*
 * Keeps the play state of music sources and a record of one-shot names, and passes each request on
 * to the backend if one is set. The state changes without a backend too, so playingMusic() and
 * played() also answer in a silent run.
 */
#include "engine/audio.h"

#include <algorithm>

namespace engine {
namespace {
struct AudioState {
    std::shared_ptr<AudioBackend> backend;
    std::vector<std::string> played;
    int nextId = 1;
    // Not owned: each source adds itself when constructed and removes itself when destroyed, so no
    // pointer outlives its source.
    std::vector<const AudioSource*> sources;
};
// Never destroyed: sources held by objects of static lifetime (the runtime's
// persistent objects) are destroyed at exit, after any function-local static.
AudioState& st() {
    static AudioState* s = new AudioState;
    return *s;
}
}  // namespace

AudioSource::AudioSource() : id_(st().nextId++) { st().sources.push_back(this); }

AudioSource::~AudioSource() { std::erase(st().sources, this); }

std::vector<std::string> Audio::playingMusic() {
    std::vector<std::string> out;
    for (auto* s : st().sources)
        if (s->isPlaying()) out.push_back(s->clip.name);
    return out;
}

void AudioSource::play() {
    if (playing_) return;
    // started_ is the resume flag: false on the first play, true after a pause. It must be passed
    // before it is set below.
    if (auto* b = Audio::backend()) b->sourcePlay(id_, clip, loop, volume_, started_);
    playing_ = true;
    started_ = true;
}

void AudioSource::pause() {
    if (!playing_) return;
    if (auto* b = Audio::backend()) b->sourcePause(id_);
    playing_ = false;
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* b = Audio::backend()) b->sourceVolume(id_, volume_);
}

void Audio::playOneShot(const Clip& clip) {
    st().played.push_back(clip.name);
    if (auto* b = backend()) b->playOneShot(clip);
}
void Audio::setBackend(std::shared_ptr<AudioBackend> backend) { st().backend = std::move(backend); }
AudioBackend* Audio::backend() { return st().backend.get(); }
const std::vector<std::string>& Audio::played() { return st().played; }
void Audio::clearPlayed() { st().played.clear(); }

}  // namespace engine
