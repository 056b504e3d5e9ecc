// A prop's own tap reaction against the backpack's pick-up handler, which
// takes the event and so runs first. The stand-in pick-up disposes the prop
// when the backpack has room and shows the "full" notice otherwise.
#include <memory>

#include "level/props/clickable_props.h"
#include "prop_world.h"

using namespace UIQuillor;
using proptest::PropTest;

namespace {

struct Outcome {
    int pickedUp = 0;
    int fullNotices = 0;
    int ownReactions = 0;
    bool disposed = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& o, const Outcome& r) {
    return o << "{picked " << r.pickedUp << ", notices " << r.fullNotices << ", own " << r.ownReactions
             << (r.disposed ? ", disposed}" : "}");
}

struct ClickOrder : PropTest {
    // One tap on a fresh apple. `pickableFirst`: the level made it pickable
    // before the tap; otherwise its own reaction makes it pickable and picks
    // it up at once by firing its click again.
    Outcome tapApple(bool backpackFull, bool pickableFirst) {
        Outcome r;
        auto apple = place<UI_appleStateItem>("n128");
        apple->stateBangding();
        auto addPickUp = [&r, backpackFull, a = apple.get()] {
            a->onClick().add([&r, backpackFull](ui::EventContext& e) {
                if (backpackFull) {
                    ++r.fullNotices;
                    return;
                }
                ++r.pickedUp;
                e.sender->dispose();
            });
        };
        if (pickableFirst) {
            addPickUp();
            apple->onClicked = [&r] { ++r.ownReactions; };
        } else {
            apple->onClicked = [&r, addPickUp, a = apple.get()] {
                ++r.ownReactions;
                addPickUp();
                a->onClick().call();
            };
        }
        tap(*apple);
        r.disposed = apple->isDisposed();
        if (!r.disposed) apple->dispose();
        return r;
    }
};

TEST_F(ClickOrder, APickablePropIsPickedUpWithoutItsOwnReactionUnlessTheBackpackIsFull) {
    EXPECT_EQ(tapApple(false, true), (Outcome{1, 0, 0, true}));
    EXPECT_EQ(tapApple(true, true), (Outcome{0, 1, 1, false}));
}

TEST_F(ClickOrder, AClickRefiredInsideTheOwnReactionPicksUpOnceAndNeverRecurses) {
    EXPECT_EQ(tapApple(false, false), (Outcome{1, 0, 1, true}));
    EXPECT_EQ(tapApple(true, false), (Outcome{0, 1, 1, false}));
}

// The guard lasts only as long as the reaction.
TEST_F(ClickOrder, TheNextTapReactsAgain) {
    auto apple = place<UI_appleStateItem>();
    apple->stateBangding();
    int reactions = 0;
    apple->onClicked = [&] {
        if (++reactions == 1) apple->onClick().call();
    };
    tap(*apple);
    tap(*apple);
    EXPECT_EQ(reactions, 2);
}

}  // namespace
