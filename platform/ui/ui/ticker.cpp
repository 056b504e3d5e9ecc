/*
 * Keeps one shared list of animations and advances them in list order. advanceAnimations() takes
 * the list out, runs it, then merges the survivors with whatever was registered meanwhile.
 */
#include "ui/ticker.h"

#include <vector>

namespace ui::detail {

namespace {
struct Entry {
    std::weak_ptr<Animated> weak;
    std::shared_ptr<Animated> owned;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
}  // namespace

void animate(const std::shared_ptr<Animated>& a) {
    if (!a) return;
    for (auto& e : entries())
        if (!e.owned && e.weak.lock() == a) return;
    entries().push_back({a, nullptr});
}

void animateOwned(std::shared_ptr<Animated> a) {
    if (!a) return;
    // Braced initialisers run left to right, so weak is set from a before the move empties it.
    entries().push_back({a, std::move(a)});
}

void advanceAnimations(double dt) {
    // Snapshot: work added during this update waits for the next one.
    std::vector<Entry> now = std::move(entries());
    entries().clear();
    std::vector<Entry> keep;
    keep.reserve(now.size());
    for (auto& e : now) {
        std::shared_ptr<Animated> a = e.owned ? e.owned : e.weak.lock();
        if (!a) continue;
        if (a->advance(dt)) keep.push_back(std::move(e));
    }
    // Entries registered while advancing go after the survivors.
    std::vector<Entry> added = std::move(entries());
    entries() = std::move(keep);
    for (auto& e : added) {
        std::shared_ptr<Animated> a = e.owned ? e.owned : e.weak.lock();
        if (!a) continue;
        // An object restarted inside its own advance() can be both kept and newly registered; a
        // second weak entry would advance it twice per update.
        bool dup = false;
        if (!e.owned)
            for (auto& k : entries())
                if (!k.owned && k.weak.lock() == a) dup = true;
        if (!dup) entries().push_back(std::move(e));
    }
}

void clearAnimations() {
    // Emptying the list first means destructors of owned objects run against an already empty
    // list.
    std::vector<Entry> old = std::move(entries());
    entries().clear();
}

std::size_t animationCount() { return entries().size(); }

}  // namespace ui::detail
