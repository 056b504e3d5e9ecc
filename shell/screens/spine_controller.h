#pragma once
// The comic's animation in the player's language, and the panels of one
// language's animation shown one after the other.
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class SkeletonAnimation;
}

class SpineController : public engine::Component {
public:
    // One per language: 0 Chinese, 1 Japanese, 2 English, 3 Korean, 4 Traditional Chinese.
    std::vector<engine::Ref<engine::SkeletonAnimation>> spineObj;

    // Editor value "spineObj": object paths, each holding a SkeletonAnimation.
    void applyFields(const engine::FieldReader& f) override;
    void onCreate() override;
    void onStart() override;

    void PlaySpine();
    // Activates animation idx only (animation 0 for an index outside the list).
    engine::SkeletonAnimation* GetSpine(int idx);
    static int languageIndex(const std::string& language);
};

// Shows the child objects of its object one at a time, each for an equal part
// of "seconds", the last one until the end.
class ComicPanels : public engine::Component {
public:
    double seconds = 10;

    void applyFields(const engine::FieldReader& f) override;
    void onCreate() override;
    void onStart() override;
    int current() const { return current_; }

private:
    void show(int index);
    int current_ = -1;
};
