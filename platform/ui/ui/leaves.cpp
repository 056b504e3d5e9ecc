/*
 * Holds the state of the simple display objects and refuses changes to it once they are disposed.
 * A movie clip also drives itself: a small runner object is handed to the ticker and calls back
 * into the clip with each time step while it plays. Graph and Group differ from the base object in
 * how they answer hit tests.
 */
#include "ui/leaves.h"

#include <algorithm>
#include <cmath>

namespace ui {

Image::Image() : Object(Kind::Image) {}
void Image::setSource(std::string_view s) {
    if (!isDisposed()) source_ = s;
}
void Image::setColor(Color c) {
    if (!isDisposed()) color_ = c;
}

class MovieClipRunner : public detail::Animated {
public:
    explicit MovieClipRunner(MovieClip* c) : clip(c) {}
    bool advance(double dt) override {
        if (!clip || clip->isDisposed() || !clip->playing()) return false;
        clip->advance(dt);
        return true;
    }
    // Not an owning pointer. The clip's destructor sets it to null, since the runner is shared and
    // may outlive the clip.
    MovieClip* clip;
};

MovieClip::MovieClip() : Object(Kind::MovieClip) { updateTicking(); }

MovieClip::~MovieClip() {
    if (runner_) static_cast<MovieClipRunner&>(*runner_).clip = nullptr;
}

void MovieClip::updateTicking() {
    if (!playing_ || isDisposed()) return;
    // The runner is made once and reused, so pausing and resuming hands over the same object.
    if (!runner_) runner_ = std::make_shared<MovieClipRunner>(this);
    detail::animate(runner_);
}

void MovieClip::setPlaying(bool p) {
    if (isDisposed()) return;
    playing_ = p;
    updateTicking();
}

void MovieClip::setFrameCount(int n) {
    if (isDisposed()) return;
    frameCount_ = std::max(1, n);
    frame_ = std::min(frame_, frameCount_ - 1);
}

void MovieClip::setFrameRate(double fps) {
    if (!isDisposed()) frameRate_ = std::max(0.0, fps);
}

void MovieClip::setFrame(int f) {
    if (!isDisposed()) frame_ = std::clamp(f, 0, frameCount_ - 1);
}

void MovieClip::setSource(std::string_view s) {
    if (!isDisposed()) source_ = s;
}

void MovieClip::advance(double dt) {
    // Returns before adding time, so a still clip builds up no backlog to play later.
    if (frameRate_ <= 0 || frameCount_ <= 1) return;
    time_ += dt;
    const double frameTime = 1.0 / frameRate_;
    // A long step can pass several frames, and the rest is carried over. At 24 frames a second, a
    // step of 0.1 advances two frames and keeps about 0.017.
    while (time_ >= frameTime) {
        time_ -= frameTime;
        frame_ = (frame_ + 1) % frameCount_;
    }
}

void MovieClip::onDispose() { playing_ = false; }

Graph::Graph() : Object(Kind::Graph) {}
void Graph::setShape(GraphShape s) {
    if (!isDisposed()) shape_ = s;
}
void Graph::setColor(Color c) {
    if (!isDisposed()) color_ = c;
}

bool Graph::hitTestLocal(Vec2 p) const {
    if (shape_ != GraphShape::Ellipse) return Object::hitTestLocal(p);
    const float rx = width() * 0.5f, ry = height() * 0.5f;
    if (rx <= 0 || ry <= 0) return false;
    // Scales the ellipse to a unit circle. For a size of 100 by 50, the corner (0, 0) gives 1 + 1
    // = 2 and misses.
    const float dx = (p.x - rx) / rx, dy = (p.y - ry) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

Group::Group() : Object(Kind::Group) {}
bool Group::hitTestLocal(Vec2) const { return false; }

}  // namespace ui
