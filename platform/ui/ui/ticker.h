#pragma once
// Internal: everything that moves with time (transitions, gear tweens,
// position tweens, movie clips) registers here; Root::update advances it.
// Entries are weak unless registered as owned. Work registered during an
// update is first advanced on the next one.
#include <memory>

namespace ui::detail {

class Animated {
public:
    virtual ~Animated() = default;
    // Returns false when finished (the entry is then dropped).
    virtual bool advance(double dt) = 0;
};

void animate(const std::shared_ptr<Animated>& a);       // weak entry
void animateOwned(std::shared_ptr<Animated> a);         // the ticker keeps it alive
void advanceAnimations(double dt);
void clearAnimations();
std::size_t animationCount();

}  // namespace ui::detail
