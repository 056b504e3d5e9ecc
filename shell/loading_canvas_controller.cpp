/*
 * Covers the whole UI with one pane and takes it away on a timer. The pane is made on demand and
 * held in _modalWaitPane until hideLoading drops it, so the next showing makes a new one.
 */
#include "shell/loading_canvas_controller.h"

#include <climits>

#include "engine/log.h"
#include "shell/singleton.h"
#include "tween/sequence.h"
#include "ui/component.h"
#include "ui/package.h"
#include "ui/root.h"

LoadingCanvasController* LoadingCanvasController::instance = nullptr;

void LoadingCanvasController::onCreate() { shell::claimSingleton(instance, *this); }
void LoadingCanvasController::onDestroy() { shell::releaseSingleton(instance, *this); }

void LoadingCanvasController::showLoading() {
    // A pane that was disposed elsewhere while still held here is replaced, not put back.
    if (!_modalWaitPane || _modalWaitPane->isDisposed()) {
        _modalWaitPane = std::dynamic_pointer_cast<ui::Component>(ui::createFromUrl(kPaneUrl));
        if (!_modalWaitPane) {
            engine::Log::error("the loading pane could not be made");
            return;
        }
    }
    auto& root = ui::root();
    _modalWaitPane->setSize(root.width(), root.height());
    _modalWaitPane->setSortingOrder(INT_MAX);
    root.addChild(_modalWaitPane);
    // The callback captures this, so the sequence is tied to the component's life token.
    std::weak_ptr<const void> life = lifeToken();
    tween::sequence().owner(life).interval(kPaneStays).callback([this] { hideLoading(); });
}

void LoadingCanvasController::hideLoading() {
    if (!_modalWaitPane) return;
    _modalWaitPane->removeFromParent();
    _modalWaitPane->dispose();
    _modalWaitPane.reset();
}
