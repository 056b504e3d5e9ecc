/*
 * Moves an object from its position at the call to a target point over a given time. moveTo
 * registers a shared tween with the ticker, and the returned handle looks at and changes that same
 * tween through its killed and finished flags. Once either flag is set, the handle can no longer
 * attach a completion.
 */
#include "ui/motion.h"

#include "ui/object.h"
#include "ui/ticker.h"

namespace ui {

namespace detail {
class MoveTween : public Animated {
public:
    bool advance(double dt) override {
        std::shared_ptr<Object> o = target.lock();
        if (killed || finished || !o || o->isDisposed()) {
            killed = !finished;
            // Dropping the callback also releases whatever it captured.
            done = nullptr;
            return false;
        }
        elapsed += dt;
        // A duration of zero or less completes on the first step.
        const double k = duration > 0 ? elapsed / duration : 1.0;
        if (k >= 1) {
            o->setPosition(to);
            // Set before the callback runs, so the handle already reads as inactive inside it and
            // a kill from there does nothing.
            finished = true;
            // Moved to a local so the tween no longer holds the callback while it runs.
            std::function<void()> cb = std::move(done);
            done = nullptr;
            if (cb) cb();
            return false;
        }
        const double e = applyEase(ease, k);
        o->setXY(static_cast<float>(from.x + (to.x - from.x) * e), static_cast<float>(from.y + (to.y - from.y) * e));
        return true;
    }

    std::weak_ptr<Object> target;
    Vec2 from, to;
    double duration = 0;
    double elapsed = 0;
    Ease ease = Ease::QuadOut;
    std::function<void()> done;
    bool killed = false;
    bool finished = false;
};
}  // namespace detail

MoveHandle& MoveHandle::onComplete(std::function<void()> fn) {
    if (tween_ && !tween_->killed && !tween_->finished) tween_->done = std::move(fn);
    return *this;
}

void MoveHandle::kill() {
    if (tween_ && !tween_->finished) {
        tween_->killed = true;
        tween_->done = nullptr;
    }
}

bool MoveHandle::active() const { return tween_ && !tween_->killed && !tween_->finished; }

MoveHandle moveTo(std::shared_ptr<Object> target, Vec2 to, double seconds, Ease ease) {
    auto t = std::make_shared<detail::MoveTween>();
    if (!target || target->isDisposed()) {
        // The caller still gets a usable handle, but it is inactive and nothing is registered.
        t->killed = true;
        return MoveHandle(t);
    }
    t->target = target;
    t->from = target->position();
    t->to = to;
    t->duration = seconds;
    t->ease = ease;
    detail::animateOwned(t);
    return MoveHandle(t);
}

}  // namespace ui
