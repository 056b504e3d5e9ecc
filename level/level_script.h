#pragma once
// The shape every level script shares, so that a level's own file holds only
// its story. Derive as
//
//   class LevelX : public level::LevelScript<LevelX, UIQuillor::UI_LevelX, LevelX_StoryState>
//
// The creation step builds the view through its binding, sizes it to the UI
// root and hands view, block, HUD, scene-part selector and content to the
// LevelController on the same scene object; that controller's start step
// (which runs first) puts the view on the root. The level's start step binds
// its props with bind(&LevelX::handler), marks its pickable items and hooks
// its endings. Everything bound here does nothing once the view is disposed.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "level/level_controller.h"
#include "shell/game_controller.h"
#include "shell/sound_controller.h"
#include "tween/sequence.h"
#include "ui/controller.h"
#include "ui/event.h"
#include "ui/root.h"
#include "ui/transition.h"

namespace level {

template <class Self, class View, class StoryState>
class LevelScript : public engine::Component {
public:
    std::shared_ptr<View> m_UI_LevelCurrent;
    LevelController* m_LevelController = nullptr;
    StoryState mStoryState = StoryState::init;
    std::function<void(ui::EventContext&)> m_OnClickedCanPickedUp;

    void onCreate() override {
        m_UI_LevelCurrent = View::CreateInstance();
        if (!m_UI_LevelCurrent) {
            engine::Log::error(levelName() + ": the level view cannot be built");
            cancelStart();  // its handlers would reach into the missing view
            return;
        }
        const auto& root = ui::root();
        m_UI_LevelCurrent->setSize(root.width(), root.height());
        m_UI_LevelCurrent->setX((root.width() - m_UI_LevelCurrent->width()) * 0.5f);
        initLevel();
    }

    // Removes the view from the UI root and disposes it.
    void disposeCurrentLevel() {
        if (!m_UI_LevelCurrent) return;
        m_UI_LevelCurrent->removeFromParent();
        m_UI_LevelCurrent->dispose();
    }

    // The reaction to a pan; most levels have none.
    virtual void onSceneChanged() {}

    // The view exists and has not been disposed (the level is not being left).
    bool levelAlive() const { return m_UI_LevelCurrent && !m_UI_LevelCurrent->isDisposed(); }

protected:
    // ZhenTou keeps the story page its package gives.
    virtual bool keepsPackageStoryPage() const { return false; }

    void initLevel() {
        auto* frame = object().template get<LevelController>();
        if (!frame) {
            engine::Log::error(levelName() + ": no LevelController beside the level script");
            cancelStart();
            return;
        }
        auto& v = *m_UI_LevelCurrent;
        frame->binglevel(m_UI_LevelCurrent, v.m_block, v.m_UI, v.m_sceneChange, v.m_Content,
                         guard([](Self& s) { s.disposeCurrentLevel(); }),
                         guard([](Self& s) {
                             if (s.levelAlive() && !s.m_ended) s.onSceneChanged();
                         }));
        m_LevelController = frame;
        engine::Ref<LevelController> ref(frame);
        m_OnClickedCanPickedUp = [ref](ui::EventContext& e) {
            if (ref) ref->onClickedCanPickedUp(e);
        };
        mStoryState = StoryState::init;
        if (!keepsPackageStoryPage()) storyPages()->setSelectedIndex(0);
    }

    // The content's story pages.
    const std::shared_ptr<ui::Controller>& storyPages() const { return m_UI_LevelCurrent->m_Content->m_c1; }

    // A prop callback that runs the member function while this level lives
    // and its view is not disposed: prop->onDropOn = bind(&LevelX::onDropOnDog).
    template <class... A>
    std::function<void(A...)> bind(void (Self::*member)(A...)) {
        engine::Ref<Self> self(static_cast<Self*>(this));
        return [self, member](A... args) {
            if (self && self->levelAlive() && !self->m_ended) (self.get()->*member)(args...);
        };
    }

    // Whether the dropped item is that child of the content (compared by the
    // binding's field, so that a renamed child fails to compile).
    template <class T>
    static bool isItem(const std::string& dropped, const std::shared_ptr<T>& child) {
        return child && dropped == child->name();
    }

    // The child is still in the scene: an item the player picked up is
    // disposed, and nothing may show, hide or mark it again.
    template <class T>
    static bool inScene(const std::shared_ptr<T>& child) {
        return child && !child->isDisposed();
    }

    // Makes an item pickable: a tap (or a click fired by code) picks it up.
    // Marking it again adds nothing.
    void markPickable(ui::Object& item) {
        if (item.isDisposed() || isMarked(item)) return;
        std::erase_if(m_marked, [](const Marked& m) { return m.item.expired(); });
        m_marked.push_back({item.shared_from_this(), item.onClick().add(m_OnClickedCanPickedUp)});
    }

    // Takes the pick-up off the item's click again; marking it later adds it anew.
    void unmarkPickable(ui::Object& item) {
        std::erase_if(m_marked, [&item](const Marked& m) {
            if (m.item.lock().get() != &item) return false;
            item.onClick().remove(m.token);
            return true;
        });
    }

    // Shows or hides an item kept in a container as the container opens and
    // closes; a picked-up item has left the scene and is left alone.
    static void showWhileInScene(ui::Object& item, bool shown) {
        if (!item.isDisposed()) item.setVisible(shown);
    }

    // Shows the item, makes it pickable and picks it up as a tap would. Only
    // the pick-up runs (not the item's other click handlers), so an item may
    // auto-pick itself from its own handler; with a full backpack the frame
    // shows its message and the item stays in the scene.
    void autoPick(const std::shared_ptr<ui::Object>& item) {
        if (!item || item->isDisposed() || !levelAlive() || !m_LevelController) return;
        item->setVisible(true);
        markPickable(*item);
        ui::EventContext e;
        e.sender = e.initiator = item.get();
        e.type = std::string(ui::events::click);
        m_LevelController->onClickedCanPickedUp(e);
    }

    // A delayed step of the level: dies with the level script, and does
    // nothing once the view is disposed.
    void delay(double seconds, std::function<void()> step) {
        engine::Ref<Self> self(static_cast<Self*>(this));
        tween::sequence()
            .interval(seconds)
            .callback([self, step = std::move(step)] {
                if (self && self->levelAlive()) step();
            })
            .owner(lifeToken());
    }

    // The ending hooks: "gamewin" on the transitions `wins`, "gameover" on `losses`.
    void hookEndings(std::initializer_list<const char*> wins, std::initializer_list<const char*> losses) {
        engine::Ref<LevelController> frame(m_LevelController);
        for (const char* name : wins)
            if (auto t = endingTransition(name))
                t->setHook("gamewin", [frame] {
                    if (frame) frame->GameWinCallback();
                });
        for (const char* name : losses)
            if (auto t = endingTransition(name))
                t->setHook("gameover", [frame] {
                    if (frame) frame->GameOverCallback();
                });
    }

    // A story page of "c1" under the input block; nothing once the level has ended.
    void storyPage(int page, bool needLock) {
        if (m_ended || !m_LevelController) return;
        m_LevelController->playStoryIndex(page, storyPages(), needLock);
    }

    // An ending: the ending id for the hooks, then the ending page, under the
    // held input block unless `holdBlock` is false (the block then goes 0.5 s
    // later, as after any story page). The first ending of a visit latches:
    // from then on no story page, ending, bound handler or pan reaction of the
    // level runs (its delayed steps still do), whatever the input does.
    void ending(int achievementIndex, int page, bool holdBlock = true) {
        if (m_ended) {
            engine::Log::warning(levelName() + ": ending " + std::to_string(achievementIndex) +
                                 " after the level had ended; ignored");
            return;
        }
        if (GameController::inst) GameController::inst->currentAchievementIndex = achievementIndex;
        if (m_LevelController) m_LevelController->playStoryIndex(page, storyPages(), holdBlock);
        m_ended = true;
    }
    bool ended() const { return m_ended; }

    void sound(const std::string& name) {
        if (soundController::instance) soundController::instance->PlayingSound(name);
    }

    // Pans by code, exactly as a tap on the HUD's button.
    void panLeft() {
        if (levelAlive()) m_UI_LevelCurrent->m_UI->m_BtnLeft->onClick().call();
    }
    void panRight() {
        if (levelAlive()) m_UI_LevelCurrent->m_UI->m_BtnRight->onClick().call();
    }

private:
    bool m_ended = false;
    struct Marked {
        std::weak_ptr<ui::Object> item;
        ui::EventListener::Token token;
    };
    std::vector<Marked> m_marked;

    bool isMarked(const ui::Object& item) const {
        for (auto& m : m_marked)
            if (m.item.lock().get() == &item) return true;
        return false;
    }

    std::string levelName() const { return object().name(); }

    std::function<void()> guard(void (*fn)(Self&)) {
        engine::Ref<Self> self(static_cast<Self*>(this));
        return [self, fn] {
            if (self) fn(*self.get());
        };
    }

    std::shared_ptr<ui::Transition> endingTransition(const char* name) {
        auto t = m_UI_LevelCurrent->m_Content->getTransition(name);
        if (!t) engine::Log::error(levelName() + ": the content has no transition \"" + std::string(name) + "\"");
        return t;
    }
};

}  // namespace level
