/*
 * Plays named one-shot effects and two music tracks from a single persistent component.
 * applyFields loads the effect list and both tracks; effects are then looked up by name, while
 * each track has its own audio source with play and pause methods. soundIsOn is tested in
 * PlayingSound alone, so it silences effects and leaves the music running.
 */
#include "shell/sound_controller.h"

#include "shell/singleton.h"

soundController* soundController::instance = nullptr;

// The result can be ignored because no creation work follows; a second copy destroys its own
// object and leaves instance unchanged.
void soundController::onCreate() { shell::claimSingleton(instance, *this); }

// Clears instance only if it points to this component, so the end of a copy does not unset the
// kept one.
void soundController::onDestroy() { shell::releaseSingleton(instance, *this); }

namespace {
// `name` is what the runner's "expect music" calls the track.
void readTrack(const engine::FieldReader& f, const char* key, const char* name, engine::AudioSource& source) {
    const auto* v = f.raw(key);
    if (!v) return;
    if (!v->is_object()) {
        f.fail(key, "expected an object with \"clip\", \"loop\" and \"volume\"");
        return;
    }
    // The nested reader extends the context with the key, so its messages name the track as well
    // as the field.
    engine::FieldReader track(*v, f.context() + ", " + key, nullptr);
    source.clip = {name, track.text("clip")};
    source.loop = track.boolean("loop", true);
    double volume = track.number("volume", 1.0);
    if (volume < 0 || volume > 1) {
        track.fail("volume", "must be within 0..1");
        // An out-of-range volume is reported and replaced by full volume, not clamped to the
        // nearer end: -0.2 becomes 1.0.
        volume = 1.0;
    }
    source.setVolume(static_cast<float>(volume));
}
}  // namespace

void soundController::applyFields(const engine::FieldReader& f) {
    soundIsOn = f.boolean("soundIsOn", soundIsOn);
    effectIsOn = f.boolean("effectIsOn", effectIsOn);
    if (const auto* list = f.raw("sound_List")) {
        if (!list->is_array()) {
            f.fail("sound_List", "expected a list");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const auto& e = (*list)[i];
                std::string where = "sound_List[" + std::to_string(i) + "]";
                // The order matters: indexing a const JSON object with an absent key is undefined,
                // so contains comes first. A missing "audioClip" is accepted and gives an empty
                // file name.
                if (!e.is_object() || !e.contains("soundName") || !e["soundName"].is_string() ||
                    (e.contains("audioClip") && !e["audioClip"].is_string())) {
                    f.fail(where, "expected {\"soundName\": text, \"audioClip\": text}");
                    continue;
                }
                std::string name = e["soundName"].get<std::string>();
                std::string file = e.value("audioClip", std::string{});
                // Duplicate names are kept, but FindSound stops at the first, so later ones are
                // not reached by name.
                sound_List.push_back({engine::Clip{name, file}, name});
            }
        }
    }
    readTrack(f, "bgmSound", "main", bgmSound);
    readTrack(f, "bgmSound2", "end", bgmSound2);
}

std::size_t soundController::FindSound(const std::string& soundName) const {
    for (std::size_t i = 0; i < sound_List.size(); ++i)
        if (sound_List[i].soundName == soundName) return i;
    return sound_List.size();
}

void soundController::PlayingSound(const std::string& soundName) {
    if (!soundIsOn) return;
    std::size_t i = FindSound(soundName);
    if (i >= sound_List.size()) return;
    engine::Audio::playOneShot(sound_List[i].audioClip);
}

void soundController::PlayBGM() {
    if (!bgmSound.isPlaying()) bgmSound.play();
}
void soundController::StopBGM() { bgmSound.pause(); }
void soundController::PlayBGM2() {
    if (!bgmSound2.isPlaying()) bgmSound2.play();
}
void soundController::StopBGM2() { bgmSound2.pause(); }

void soundController::PlayGameWin() {
    // The pause does not depend on soundIsOn: with sound off the music still stops and the "win"
    // effect stays silent.
    bgmSound.pause();
    PlayingSound("win");
}

void soundController::PlayGameOver() {
    bgmSound.pause();
    PlayingSound("over");
}

void soundController::toggleStopBGM() { bgmSound.pause(); }
void soundController::togglePlayBGM() { PlayBGM(); }
