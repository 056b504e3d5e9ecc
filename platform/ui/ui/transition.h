#pragma once
// Transitions: named timelines of simple property tracks on the owner's
// children, with labels whose hooks run when the playhead passes them. Hooks
// and completions run only inside the UI update, never inside play() or a
// page selection. A transition runs whether or not its owner is on the root.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ease.h"

namespace ui {

class Component;
namespace detail {
class TransitionRunner;
}

enum class TrackProperty { Alpha, XY, Visible, Scale, Rotation };

// Scalar properties use x only; Visible is a step (x != 0 shows).
struct Keyframe {
    double time = 0;
    float x = 0;
    float y = 0;
    Ease ease = Ease::Linear;  // curve from this key to the next
};

struct Track {
    std::string target;  // child name within the owner ("" = the owner itself)
    TrackProperty property = TrackProperty::Alpha;
    std::vector<Keyframe> keys;  // sorted by time
};

struct TransitionLabel {
    std::string name;
    double time = 0;
};

class Transition : public std::enable_shared_from_this<Transition> {
public:
    explicit Transition(std::string name = {});
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }
    // The longest of the set duration, the last key and the last label.
    double duration() const;
    void setDuration(double seconds);

    void addLabel(std::string name, double time);
    const std::vector<TransitionLabel>& labels() const { return labels_; }
    // One hook per label name; an empty function removes it.
    void setHook(std::string_view label, std::function<void()> hook);
    void clearHooks();

    void addTrack(Track track);
    const std::vector<Track>& tracks() const { return tracks_; }

    bool autoPlay() const { return autoPlay_; }
    int autoPlayTimes() const { return autoPlayTimes_; }
    double autoPlayDelay() const { return autoPlayDelay_; }
    void setAutoPlay(bool on, int times = 1, double delay = 0);

    // times -1 loops until stop(). Playing again restarts and drops the earlier
    // completion. Needs shared ownership.
    void play();
    void play(std::function<void()> onComplete);
    void play(int times, double delay = 0, std::function<void()> onComplete = {});
    // Jumps to the end state; calls no completion and fires no hook.
    void stop();
    bool playing() const { return playing_; }

    Component* owner() const { return owner_; }
    // Stops without applying anything; hooks never fire again.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    friend class Component;
    friend class detail::TransitionRunner;
    bool advance(double dt);
    void applyAt(double t);
    void fireLabels(double from, double to, bool inclusiveFrom, unsigned generation);

    std::string name_;
    double duration_ = 0;
    std::vector<TransitionLabel> labels_;
    std::map<std::string, std::function<void()>, std::less<>> hooks_;
    std::vector<Track> tracks_;
    bool autoPlay_ = false;
    int autoPlayTimes_ = 1;
    double autoPlayDelay_ = 0;

    Component* owner_ = nullptr;
    bool disposed_ = false;
    bool playing_ = false;
    bool started_ = false;   // delay over, first pass begun
    bool passStart_ = true;  // labels at the current time not yet fired
    int timesLeft_ = 0;
    double delayLeft_ = 0;
    double time_ = 0;
    unsigned generation_ = 0;
    std::function<void()> onComplete_;
    std::shared_ptr<detail::TransitionRunner> runner_;
};

}  // namespace ui
