#pragma once
// Sequences of intervals and callbacks on game time. A sequence plays from
// the moment it is built and belongs to no scene, unless it is given an
// owner (a life token) that it dies with.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tween {

class Sequence {
public:
    Sequence& interval(double seconds);
    Sequence& callback(std::function<void()> fn);
    Sequence& owner(std::weak_ptr<const void> life);
    void kill() { killed_ = true; }
    bool finished() const;

private:
    friend class Player;
    friend Sequence& sequence();
    struct Step {
        double seconds = 0;
        std::function<void()> fn;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double cursor_ = 0;  // game time at which the current step started
    std::uint64_t order_ = 0;
    bool killed_ = false;
    bool owned_ = false;
    std::weak_ptr<const void> owner_;
};

// Starts a new sequence now.
Sequence& sequence();

class Player {
public:
    // Hooks the player into the engine's tween phase (once).
    static void install();
    static void update(double now);
    static void clear();
    static std::size_t active();
};

}  // namespace tween
