#pragma once
// Sound effects by name and the two music tracks, for the whole run.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

class soundController : public engine::Component {
public:
    struct SoundGroup {
        engine::Clip audioClip;
        std::string soundName;
    };

    std::vector<SoundGroup> sound_List;
    engine::AudioSource bgmSound;   // menus, levels, comics
    engine::AudioSource bgmSound2;  // the end scene
    static soundController* instance;
    bool soundIsOn = true;
    bool effectIsOn = true;

    void onCreate() override;
    void onDestroy() override;
    // Editor values: "sound_List" [{"soundName", "audioClip"}], "bgmSound" and
    // "bgmSound2" {"clip", "loop", "volume"}, "soundIsOn", "effectIsOn".
    void applyFields(const engine::FieldReader& f) override;

    // A one-shot by name; nothing for a name the list lacks or while sound is off.
    void PlayingSound(const std::string& soundName);
    // Position of the first entry with this name; sound_List.size() when none.
    std::size_t FindSound(const std::string& soundName) const;
    void PlayBGM();
    void StopBGM();
    void PlayBGM2();
    void StopBGM2();
    void PlayGameWin();
    void PlayGameOver();
    void toggleStopBGM();
    void togglePlayBGM();
};
