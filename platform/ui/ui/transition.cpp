/*
 * Plays keyframed timelines on an owner component, firing label hooks and a completion. play()
 * resets the playhead and registers a runner with the ticker; each update then calls advance(),
 * which moves time, applies the tracks and only then fires the labels passed. Hooks and
 * completions may call back into the transition, so play(), stop() and dispose() raise
 * generation_, and code resuming after a hook compares it before going on.
 */
#include "ui/transition.h"

#include <algorithm>

#include "ui/component.h"
#include "ui/ticker.h"

namespace ui {

namespace detail {
// The ticker's handle on a transition: the ticker holds it weakly while the transition owns it.
class TransitionRunner : public Animated {
public:
    explicit TransitionRunner(Transition* t) : transition(t) {}
    bool advance(double dt) override { return transition ? transition->advance(dt) : false; }
    Transition* transition;
};
}  // namespace detail

Transition::Transition(std::string name) : name_(std::move(name)) {}

Transition::~Transition() {
    // The ticker may hold a strong reference during an update, so a surviving runner must not keep
    // a dangling pointer.
    if (runner_) runner_->transition = nullptr;
}

double Transition::duration() const {
    double d = duration_;
    for (const auto& t : tracks_)
        for (const auto& k : t.keys) d = std::max(d, k.time);
    for (const auto& l : labels_) d = std::max(d, l.time);
    return d;
}

void Transition::setDuration(double seconds) { duration_ = std::max(0.0, seconds); }

void Transition::addLabel(std::string name, double time) {
    labels_.push_back({std::move(name), std::max(0.0, time)});
    // The stable sort keeps labels of equal time in the order added, which is also the order their
    // hooks fire.
    std::stable_sort(labels_.begin(), labels_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void Transition::setHook(std::string_view label, std::function<void()> hook) {
    if (disposed_) return;
    if (!hook) {
        auto it = hooks_.find(label);
        if (it != hooks_.end()) hooks_.erase(it);
        return;
    }
    hooks_[std::string(label)] = std::move(hook);
}

void Transition::clearHooks() { hooks_.clear(); }

void Transition::addTrack(Track track) {
    std::stable_sort(track.keys.begin(), track.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    tracks_.push_back(std::move(track));
}

void Transition::setAutoPlay(bool on, int times, double delay) {
    autoPlay_ = on;
    autoPlayTimes_ = times;
    autoPlayDelay_ = std::max(0.0, delay);
}

void Transition::play() { play(1, 0, {}); }
void Transition::play(std::function<void()> onComplete) { play(1, 0, std::move(onComplete)); }

void Transition::play(int times, double delay, std::function<void()> onComplete) {
    if (disposed_) return;
    ++generation_;
    playing_ = true;
    // Zero counts as one pass; a negative count is never decremented and so loops.
    timesLeft_ = times == 0 ? 1 : times;
    delayLeft_ = std::max(0.0, delay);
    time_ = 0;
    started_ = delayLeft_ <= 0;
    passStart_ = true;
    onComplete_ = std::move(onComplete);
    // Properties may take the start state at once; hooks wait for the update.
    if (started_) applyAt(0);
    if (!runner_) runner_ = std::make_shared<detail::TransitionRunner>(this);
    detail::animate(runner_);
}

void Transition::stop() {
    if (disposed_ || !playing_) return;
    ++generation_;
    playing_ = false;
    onComplete_ = nullptr;
    applyAt(duration());
}

void Transition::dispose() {
    disposed_ = true;
    playing_ = false;
    ++generation_;
    hooks_.clear();
    onComplete_ = nullptr;
}

void Transition::fireLabels(double from, double to, bool inclusiveFrom, unsigned generation) {
    // A hook may add labels, so the loop walks a copy.
    const std::vector<TransitionLabel> labels = labels_;
    for (const auto& l : labels) {
        const bool after = inclusiveFrom ? l.time >= from : l.time > from;
        if (!after || l.time > to) continue;
        auto it = hooks_.find(l.name);
        if (it == hooks_.end()) continue;
        // The copy keeps the function alive if the hook removes or replaces itself.
        std::function<void()> hook = it->second;
        hook();
        if (disposed_ || generation != generation_) return;
    }
}

bool Transition::advance(double dt) {
    if (disposed_ || !playing_) return false;
    // Holds the transition through callbacks that may drop its last owner.
    std::shared_ptr<Transition> keep = weak_from_this().lock();
    const unsigned gen = generation_;
    if (!started_) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return true;
        }
        // Time past the delay carries into the timeline: with 0.1 s of delay left, a dt of 0.3
        // leaves about 0.2 to play.
        dt -= delayLeft_;
        delayLeft_ = 0;
        started_ = true;
        time_ = 0;
        applyAt(0);
    }
    const double length = duration();
    for (int guard = 0; guard < 10000; ++guard) {
        const double target = time_ + dt;
        if (target < length) {
            const double from = time_;
            time_ = target;
            applyAt(target);
            const bool inclusive = passStart_;
            passStart_ = false;
            fireLabels(from, target, inclusive, gen);
            return playing_ && !disposed_;
        }
        const double from = time_;
        // The excess carries into the next pass: at length 1, time 0.9 and dt 0.3, about 0.2
        // remains.
        dt = target - length;
        time_ = length;
        applyAt(length);
        const bool inclusive = passStart_;
        passStart_ = false;
        fireLabels(from, length, inclusive, gen);
        // A hook that called stop() or play() ends this call; returning true keeps a restarted
        // transition registered.
        if (disposed_ || gen != generation_) return playing_ && !disposed_;
        if (timesLeft_ > 0) --timesLeft_;
        if (timesLeft_ == 0) {
            playing_ = false;
            // State is settled before the completion runs, so it can call play() again, and that
            // restart makes the return value true.
            ++generation_;
            std::function<void()> done = std::move(onComplete_);
            onComplete_ = nullptr;
            if (done) done();
            return playing_ && !disposed_;
        }
        // Next pass of a loop.
        time_ = 0;
        // Makes the next pass include labels at time 0, which the strict comparison would
        // otherwise skip.
        passStart_ = true;
        if (length <= 0) return true;  // an empty timeline loops once per update
        applyAt(0);
    }
    return true;
}

namespace {
void applyValue(Object& o, TrackProperty p, float x, float y) {
    switch (p) {
        case TrackProperty::Alpha: o.setAlpha(x); break;
        case TrackProperty::XY: o.setXY(x, y); break;
        case TrackProperty::Visible: o.setVisible(x != 0); break;
        case TrackProperty::Scale: o.setScale(x, y); break;
        case TrackProperty::Rotation: o.setRotation(x); break;
    }
}
}  // namespace

void Transition::applyAt(double t) {
    if (!owner_) return;
    for (const auto& track : tracks_) {
        if (track.keys.empty() || t < track.keys.front().time) continue;
        Object* target = owner_;
        std::shared_ptr<Object> child;
        if (!track.target.empty()) {
            child = owner_->getChild(track.target);
            if (!child) continue;
            target = child.get();
        }
        std::size_t i = 0;
        while (i + 1 < track.keys.size() && track.keys[i + 1].time <= t) ++i;
        const Keyframe& a = track.keys[i];
        // Past the last key the value holds; Visible takes the current key's value rather than
        // blending.
        if (i + 1 == track.keys.size() || track.property == TrackProperty::Visible) {
            applyValue(*target, track.property, a.x, a.y);
            continue;
        }
        const Keyframe& b = track.keys[i + 1];
        const double span = b.time - a.time;
        // Between x 0 at 1 s and x 10 at 3 s, t = 1.5 gives a fraction of 0.25, so a linear ease
        // yields 2.5.
        const double k = span > 0 ? applyEase(a.ease, (t - a.time) / span) : 1.0;
        applyValue(*target, track.property, static_cast<float>(a.x + (b.x - a.x) * k),
                   static_cast<float>(a.y + (b.y - a.y) * k));
    }
}

}  // namespace ui
