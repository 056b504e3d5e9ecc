/*
 * Two independent components. SpineController turns the current language into a position in
 * spineObj and leaves just that animation's object active. ComicPanels walks through its object's
 * children with a timer that re-arms itself until the last panel is reached.
 */
#include "shell/screens/spine_controller.h"

#include "engine/log.h"
#include "engine/widgets.h"
#include "shell/language.h"

void SpineController::applyFields(const engine::FieldReader& f) {
    // Emptied first, so a missing or malformed value gives an empty list and not the entries of an
    // earlier call.
    spineObj.clear();
    const auto* list = f.raw("spineObj");
    if (!list) return;
    if (!list->is_array()) {
        f.fail("spineObj", "expected a list of object paths");
        return;
    }
    for (auto& entry : *list) {
        engine::Object* o = entry.is_string() ? f.resolvePath(entry.get<std::string>()) : nullptr;
        auto* anim = o ? o->get<engine::SkeletonAnimation>() : nullptr;
        if (!anim) {
            f.fail("spineObj", "entry " + entry.dump() + " is no object with a SkeletonAnimation");
            continue;
        }
        spineObj.emplace_back(anim);
    }
}

// At creation, so that the frame drawn right after the scene load shows only the
// player's language; the start step comes a frame later.
void SpineController::onCreate() { PlaySpine(); }

// Repeating the choice is harmless: with the same language the same animation stays active.
void SpineController::onStart() { PlaySpine(); }

// Chinese and any unknown name share 0, the position GetSpine also falls back to.
int SpineController::languageIndex(const std::string& language) {
    if (language == "Japan") return 1;
    if (language == "English") return 2;
    if (language == "Korean") return 3;
    if (language == "TraditionalChinese") return 4;
    return 0;
}

void SpineController::PlaySpine() { GetSpine(languageIndex(Language::Instance().currentLanguage)); }

engine::SkeletonAnimation* SpineController::GetSpine(int idx) {
    const int n = static_cast<int>(spineObj.size());
    for (int i = 0; i < n; ++i)
        if (auto* a = spineObj[static_cast<std::size_t>(i)].get()) a->object().setActive(i == idx);
    // With two animations and Korean (3), the loop has switched both off, so the fallback below
    // must switch the first on again.
    if (idx >= 0 && idx < n) return spineObj[static_cast<std::size_t>(idx)].get();
    if (n == 0) return nullptr;
    auto* first = spineObj[0].get();
    if (first) first->object().setActive(true);
    return first;
}

void ComicPanels::applyFields(const engine::FieldReader& f) { seconds = f.number("seconds", seconds); }

// Hides the later panels already at creation; the timing begins with onStart.
void ComicPanels::onCreate() {
    const auto& panels = object().children();
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->setActive(i == 0);
}

void ComicPanels::onStart() { show(0); }

void ComicPanels::show(int index) {
    const auto& panels = object().children();
    const int n = static_cast<int>(panels.size());
    if (n == 0) return;
    current_ = index;
    for (int i = 0; i < n; ++i) panels[static_cast<std::size_t>(i)]->setActive(i == index);
    // "seconds" covers the whole run: 10 s over 4 panels gives 2.5 s each. The last panel sets no
    // timer and stays.
    if (index + 1 < n) after(seconds / n, [this, index] { show(index + 1); });
}
