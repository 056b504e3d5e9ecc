#include "engine/widgets.h"

#include "engine/log.h"

namespace engine {

void Placement::read(const FieldReader& f) {
    x = f.number("x", x);
    y = f.number("y", y);
    width = f.number("width", width);
    height = f.number("height", height);
}

void TextLabel::applyFields(const FieldReader& f) {
    place.read(f);
    text_ = f.text("text", text_);
    fontSize = f.integer("fontSize", fontSize);
}

void PressButton::applyFields(const FieldReader& f) {
    place.read(f);
    caption = f.text("caption", caption);
    // "onPress": "Object/Path.action": the first component there that knows the action runs it.
    std::string wire = f.text("onPress");
    if (wire.empty()) return;
    // Splits at the last dot, so object names may contain dots: "Menu/v1.5.open" means the action
    // "open" on "Menu/v1.5".
    auto dot = wire.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == wire.size()) {
        f.fail("onPress", "expected \"Object/Path.action\"");
        return;
    }
    target_ = f.resolvePath(wire.substr(0, dot));
    action_ = wire.substr(dot + 1);
    if (!target_) f.fail("onPress", "no object \"" + wire.substr(0, dot) + "\" in the scene");
}

void PressButton::onStart() {
    if (!target_ || action_.empty()) return;
    // Held weakly, because the target may be destroyed while the button lives on.
    std::weak_ptr<Object> target = target_->weak_from_this();
    std::string action = action_;
    listeners_.push_back([target, action] {
        auto o = target.lock();
        if (!o || o->isDestroyed()) return;
        for (auto& c : o->components())
            if (!c->isDestroyed() && c->invoke(action)) return;
        Log::warning("no component of \"" + o->name() + "\" runs the action " + action);
    });
}

void PressButton::press() {
    if (isDestroyed() || !object().isActive()) return;
    // A copy, so a listener may add listeners; new ones run from the next press.
    auto ls = listeners_;
    for (auto& fn : ls) fn();
}

void SkeletonAnimation::applyFields(const FieldReader& f) {
    place.read(f);
    data = f.text("data", data);
    caption = f.text("caption", caption);
    picture = f.text("picture", picture);
}

void registerEngineComponents() {
    auto& rt = Runtime::get();
    rt.registerComponent<Canvas>("Canvas");
    rt.registerComponent<TextLabel>("TextLabel");
    rt.registerComponent<PressButton>("PressButton");
    rt.registerComponent<SkeletonAnimation>("SkeletonAnimation");
}

}  // namespace engine
