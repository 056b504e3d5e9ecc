#pragma once
// Music sources and one-shot effects. The backend is pluggable: the headless
// game uses the null backend; the desktop window plays real clips.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Clip {
    std::string name;  // the sound's name, e.g. "itemClicked"
    std::string file;  // relative to the assets folder, e.g. "audio/itemClicked.wav"
    bool valid() const { return !file.empty() || !name.empty(); }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playOneShot(const Clip& clip) = 0;
    // A music source: start (or resume when resume is true), pause, volume 0..1.
    virtual void sourcePlay(int source, const Clip& clip, bool loop, float volume, bool resume) = 0;
    virtual void sourcePause(int source) = 0;
    virtual void sourceVolume(int source, float volume) = 0;
};

class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    Clip clip;
    bool loop = true;

    void play();  // continues where pause() left it
    void pause();
    bool isPlaying() const { return playing_; }
    float volume() const { return volume_; }
    void setVolume(float v);
    int id() const { return id_; }

private:
    int id_;
    bool playing_ = false;
    bool started_ = false;
    float volume_ = 1.0f;
};

class Audio {
public:
    static void playOneShot(const Clip& clip);
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend* backend();
    // Every one-shot's sound name, in order, for the runner and tests.
    static const std::vector<std::string>& played();
    static void clearPlayed();
    // The clip names of the music sources playing now (the runner's "expect music").
    static std::vector<std::string> playingMusic();
};

}  // namespace engine
