/*
 * Runs one comic scene from two timers: a one-second tick that lowers waitTime and a separate
 * sequence that reveals the skip button. The last tick and the "callback_skip" action meet in
 * callback_skip, which hides the comic and picks the next scene. isBreak, set there, makes
 * whichever comes second return early.
 */
#include "shell/screens/manhua_controller.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "shell/game_controller.h"
#include "shell/prefs.h"
#include "shell/sound_controller.h"
#include "tween/sequence.h"

void manhuaController::applyFields(const engine::FieldReader& f) {
    willGoToLevel = f.integer("willGoToLevel", willGoToLevel);
    waitTime = f.integer("waitTime", waitTime);
    musicend = f.boolean("musicend", musicend);
    // An object path that is not set leaves the reference as it was; one whose object lacks the
    // component empties it and reports the field.
    if (f.has("timeBoard"))
        if (auto* o = f.object("timeBoard")) {
            timeBoard = o->get<engine::TextLabel>();
            if (!timeBoard) f.fail("timeBoard", "the object has no TextLabel");
        }
    if (f.has("btnSkip"))
        if (auto* o = f.object("btnSkip")) {
            btnSkip = o->get<engine::PressButton>();
            if (!btnSkip) f.fail("btnSkip", "the object has no PressButton");
        }
    if (f.has("canvas")) canvas = f.object("canvas");
    if (f.has("spineOBJ")) spineOBJ = f.object("spineOBJ");
}

bool manhuaController::invoke(std::string_view action) {
    if (action != "callback_skip") return false;
    callback_skip();
    return true;
}

void manhuaController::showTime() {
    if (auto* t = timeBoard.get()) t->setText(std::to_string(waitTime));
}

void manhuaController::onStart() {
    showTime();
    if (auto* sound = soundController::instance) {
        if (musicend) {
            sound->bgmSound.pause();
            sound->PlayingSound("end");
        } else {
            sound->PlayBGM();
        }
    }
    const std::string& scene = engine::Scenes::activeName();
    if (scene == "ManHua01")
        Prefs::IsStory01Played(true);
    else if (scene == "ManHua02")
        Prefs::IsStory02Played(true);
    else if (scene == "Help")
        Prefs::IsHelpPlayed(true);

    // A negative waitTime starts no countdown, so the comic stays until it is skipped; 0 still
    // runs one tick and ends after a second.
    if (waitTime >= 0 && !isBreak) after(1.0, [this] { countdownTick(); });

    // Bound to this component: the scene may be gone before the 3 s are up.
    engine::Ref<engine::PressButton> skip = btnSkip;
    tween::sequence().interval(kSkipAfter).callback([skip] {
        if (auto* b = skip.get()) b->object().setActive(true);
    }).owner(lifeToken());
}

void manhuaController::countdownTick() {
    if (isBreak) return;
    // From 3 the label shows 2, 1, 0 at one-second steps, and the comic ends on the third tick.
    --waitTime;
    showTime();
    if (waitTime <= 0) {
        callback_skip();
        return;
    }
    after(1.0, [this] { countdownTick(); });
}

void manhuaController::callback_skip() {
    if (isBreak) return;
    if (spineOBJ) spineOBJ->setActive(false);
    if (canvas) canvas->setActive(false);
    // Set before the scene change, so a tick still pending stops at its first check.
    isBreak = true;
    auto* game = GameController::inst;
    if (!game) {
        engine::Log::error("the comic ended without a GameController; staying here");
        return;
    }
    // A comic opened from the story list returns to the main menu even when willGoToLevel names a
    // level.
    if (!game->isFromStoryList && willGoToLevel != 0)
        game->ChangeSceneToLevel(std::to_string(willGoToLevel));
    else
        game->ChangeSceneToMain();
}
