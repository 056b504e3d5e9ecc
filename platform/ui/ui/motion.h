#pragma once
// Position tweens of an object, eased out, driven by Root::update (game time)
// and independent of scenes. The completion runs once, at the end, in an
// update; a tween whose object is disposed dies without completion.
#include <functional>
#include <memory>

#include "ui/ease.h"
#include "ui/geometry.h"

namespace ui {

class Object;
namespace detail {
class MoveTween;
}

class MoveHandle {
public:
    MoveHandle() = default;
    explicit MoveHandle(std::shared_ptr<detail::MoveTween> t) : tween_(std::move(t)) {}
    MoveHandle& onComplete(std::function<void()> fn);
    // Stops where it is, without completion.
    void kill();
    bool active() const;

private:
    std::shared_ptr<detail::MoveTween> tween_;
};

MoveHandle moveTo(std::shared_ptr<Object> target, Vec2 to, double seconds, Ease ease = Ease::QuadOut);

}  // namespace ui
