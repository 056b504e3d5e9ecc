#pragma once
// A square whose loudspeaker is broken. The tools go into the broken speaker
// and the alien remote to the boy (a UFO passes) without ending anything; the
// loudspeaker given to the repairman brings the dance music back and wins.
// There is no losing ending.
#include <string>

#include "UIQuillor/UI_LevelAudio.h"
#include "level/level_script.h"

enum class AudioStoryState { init = 0, gameover = 1, gamewin = 2 };

class LevelAudio : public level::LevelScript<LevelAudio, UIQuillor::UI_LevelAudio, AudioStoryState> {
public:
    using StoryState = AudioStoryState;

    void onStart() override;
    void onDropOnBoy(const std::string& dropped, const std::string& target);
    void onDropOnFixer(const std::string& dropped, const std::string& target);
    void onDropOnAudioItem(const std::string& dropped, const std::string& target);

    static constexpr double kMusicSeconds = 1.0;
    static constexpr double kUfoSeconds = 1.0;
    static constexpr double kUfoUnlockSeconds = 2.1;
};
