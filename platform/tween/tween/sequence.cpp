/*
 * Plays timed callbacks from one shared list of sequences. Building a sequence only appends steps;
 * update then repeatedly picks the earliest due callback across the list, runs it and searches
 * again, and drops finished sequences at the end. Each sequence keeps its own time cursor, which
 * moves by the interval lengths and not by frame times, so late frames add no drift.
 */
#include "tween/sequence.h"

#include <limits>

#include "engine/runtime.h"

namespace tween {
namespace {
struct State {
    std::vector<std::unique_ptr<Sequence>> sequences;
    std::uint64_t order = 0;
    bool installed = false;
};
State& st() {
    static State s;
    return s;
}
constexpr double kEps = 1e-9;
}  // namespace

Sequence& Sequence::interval(double seconds) {
    steps_.push_back({seconds < 0 ? 0 : seconds, nullptr});
    return *this;
}

Sequence& Sequence::callback(std::function<void()> fn) {
    steps_.push_back({0, std::move(fn)});
    return *this;
}

Sequence& Sequence::owner(std::weak_ptr<const void> life) {
    owner_ = std::move(life);
    owned_ = true;
    return *this;
}

// A sequence without a pending callback counts as finished, even an empty one, so the next update
// erases it and references to it dangle.
bool Sequence::finished() const {
    if (killed_) return true;
    for (std::size_t i = next_; i < steps_.size(); ++i)
        if (steps_[i].fn) return false;
    return true;  // trailing intervals change nothing
}

Sequence& sequence() {
    auto& s = st();
    // Held by pointer, so the returned reference stays good when the vector grows.
    auto seq = std::make_unique<Sequence>();
    seq->cursor_ = engine::Runtime::get().time();
    seq->order_ = s.order++;
    s.sequences.push_back(std::move(seq));
    return *s.sequences.back();
}

void Player::install() {
    auto& s = st();
    if (s.installed) return;
    s.installed = true;
    engine::Runtime::get().addHook(engine::Phase::Tween, [](double) { update(engine::Runtime::get().time()); });
}

void Player::update(double now) {
    auto& s = st();
    // Run callbacks across all sequences in due-time order, then start order.
    for (;;) {
        Sequence* best = nullptr;
        double bestDue = std::numeric_limits<double>::infinity();
        for (auto& q : s.sequences) {
            if (q->killed_) continue;
            if (q->owned_ && q->owner_.expired()) {
                q->killed_ = true;
                continue;
            }
            // Intervals before the next callback decide when it is due.
            double due = q->cursor_;
            std::size_t i = q->next_;
            while (i < q->steps_.size() && !q->steps_[i].fn) due += q->steps_[i++].seconds;
            // With cursor 10 and steps 1 s, A, 0.5 s, B, A is due at 11 and B at 11.5; one update
            // at 11.5 runs both, in that order.
            if (due > now + kEps) continue;
            bool tie = due <= bestDue + kEps && due >= bestDue - kEps;
            if (!best || due < bestDue - kEps || (tie && q->order_ < best->order_)) {
                best = q.get();
                bestDue = due;
            }
        }
        if (!best) break;
        // Consume up to and including the callback.
        while (best->next_ < best->steps_.size() && !best->steps_[best->next_].fn)
            best->cursor_ += best->steps_[best->next_++].seconds;
        // Only intervals were left. Without the kill the same sequence would be picked again
        // forever.
        if (best->next_ >= best->steps_.size()) {
            best->killed_ = true;
            continue;
        }
        // Copied out, and next_ advanced, before the call: the callback may append steps to its
        // own sequence or clear the player, which would destroy the stored function while it runs.
        auto fn = best->steps_[best->next_++].fn;
        fn();  // may start new sequences
    }
    std::erase_if(s.sequences, [](const auto& q) { return q->finished(); });
}

void Player::clear() { st().sequences.clear(); }
std::size_t Player::active() { return st().sequences.size(); }

}  // namespace tween
