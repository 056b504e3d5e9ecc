// Slider, loader, movie clip, position tweens, focus and the root's children.
#include "ui_test_support.h"

namespace {

using uitest::make;

class Widgets : public uitest::UiTest {};

// The grip is 20 wide on a track of 420, which leaves 400 of travel for the values 0 to 100, or 4
// per percent. The numbers in the test below follow from this.
std::shared_ptr<ui::Slider> volumeSlider() {
    auto s = make<ui::Slider>("slider", 100, 100, 420, 40);
    s->addChild(make<ui::Image>("n0", 0, 0, 420, 40));
    s->addChild(make<ui::Image>("bar", 0, 0, 420, 40));
    auto grip = make<ui::Button>("grip", 0, 0, 20, 40);
    grip->addChild(make<ui::Graph>("face", 0, 0, 20, 40));
    s->addChild(grip);
    ui::root().addChild(s);
    return s;
}

TEST_F(Widgets, SliderSetValueIsSilentAndUserChangesFire) {
    auto s = volumeSlider();
    std::vector<double> changes;
    s->setValue(50);
    s->onChanged().add([&](ui::EventContext& e) { changes.push_back(static_cast<ui::Slider*>(e.sender)->value()); });
    EXPECT_TRUE(changes.empty());
    // Half of the 400 of travel, while the bar takes half of the full 420.
    EXPECT_FLOAT_EQ(s->getChild("grip")->x(), 200);
    EXPECT_FLOAT_EQ(s->getChild("bar")->width(), 210);
    // The slider starts at x 100 and the value follows the middle of the grip, hence the extra 10:
    // 100 of 400 is 25.
    uitest::tap({100 + 10 + 100, 120});  // a tap on the bar at 25 %
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 25, 0.01);
    // Drag the grip (now at x 100) to the far end.
    uitest::drag({100 + 110, 120}, {100 + 500, 120}, 5);
    EXPECT_NEAR(s->value(), 100, 0.01);
    // One change came from the tap, so the drag has to report at least two: it fires while moving,
    // not just on release.
    EXPECT_GT(changes.size(), 2u);
    s->setValue(150);
    EXPECT_DOUBLE_EQ(s->value(), 100);
}

TEST_F(Widgets, LoaderAsksTheContentFactory) {
    // The base fixture's TearDown puts the saved factory back, so the test does not undo this
    // itself.
    ui::Loader::setContentFactory([](std::string_view url) -> std::shared_ptr<ui::Object> {
        if (url == "ui://nttwkbgrcomp") return make<ui::Component>("comp", 0, 0, 50, 20);
        return nullptr;
    });
    auto agent = make<ui::Loader>("agent", 0, 0, 100, 100);
    agent->setAlign(ui::HAlign::Center, ui::VAlign::Middle);
    agent->setUrl("ui://nttwkbgrcomp");
    ASSERT_NE(agent->content(), nullptr);
    // Centred without scaling: (100 - 50) / 2 = 25 and (100 - 20) / 2 = 40.
    EXPECT_EQ(agent->content()->position(), (ui::Vec2{25, 40}));
    // Holds on to the object after the loader lets go of it, so that its disposal can be checked.
    auto first = agent->content();
    agent->setUrl("ui://nttwkbgrpicture");  // nothing made: the URL is kept
    EXPECT_EQ(agent->url(), "ui://nttwkbgrpicture");
    EXPECT_EQ(agent->content(), nullptr);
    EXPECT_TRUE(first->isDisposed());
    agent->setFill(ui::LoaderFill::Scale);
    agent->setUrl("ui://nttwkbgrcomp");
    // The smaller ratio wins: 100 / 50 = 2 against 100 / 20 = 5. The content then measures 100 by
    // 40, which leaves (100 - 40) / 2 = 30 above it.
    EXPECT_FLOAT_EQ(agent->content()->scaleX(), 2);
    EXPECT_EQ(agent->content()->position(), (ui::Vec2{0, 30}));
}

TEST_F(Widgets, ButtonIconGoesToItsLoader) {
    auto b = make<ui::Button>("btn");
    auto icon = make<ui::Loader>("icon");
    b->addChild(icon);
    b->setIcon("ui://nttwkbgricon");
    EXPECT_EQ(icon->url(), "ui://nttwkbgricon");
    EXPECT_EQ(b->icon(), "ui://nttwkbgricon");
}

TEST_F(Widgets, MoveToEasesOutAndCompletesOnce) {
    auto icon = make<ui::Loader>("flying", 0, 0, 100, 100);
    ui::root().addChild(icon);
    int done = 0;
    auto h = ui::moveTo(icon, {600, 0}, 1.0).onComplete([&] { ++done; });
    EXPECT_TRUE(h.active());
    // 30 frames of 1/60 s are half of the one-second move; the 60 further down run well past its
    // end, to show that completion is not reported twice.
    uitest::frames(30);
    EXPECT_GT(icon->x(), 300);  // ease out: past half way at half time
    EXPECT_LT(icon->x(), 600);
    EXPECT_EQ(done, 0);
    uitest::frames(60);
    EXPECT_EQ(icon->position(), (ui::Vec2{600, 0}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.active());
}

// onComplete is attached after moveTo returns, so even a move of zero length has to wait for the
// next update, or the callback would be missed. An update of 0 seconds is enough.
TEST_F(Widgets, MoveToNeverCompletesInsideTheCallAndCanBeKilled) {
    auto icon = make<ui::Image>("icon");
    int done = 0;
    ui::moveTo(icon, {10, 10}, 0).onComplete([&] { ++done; });
    EXPECT_EQ(done, 0);
    ui::root().update(0);
    EXPECT_EQ(done, 1);
    auto h = ui::moveTo(icon, {90, 90}, 1).onComplete([&] { ++done; });
    // About 0.17 s of a one-second move; the 100 frames after the kill would have finished it.
    uitest::frames(10);
    h.kill();
    uitest::frames(100);
    EXPECT_EQ(done, 1);
    EXPECT_LT(icon->x(), 90);
}

TEST_F(Widgets, MovieClipAdvancesWhilePlaying) {
    auto clip = make<ui::MovieClip>("animDog");
    clip->setFrameCount(10);
    clip->setFrameRate(10);
    uitest::frames(3, 0.1);
    EXPECT_EQ(clip->frame(), 3);
    clip->setPlaying(false);
    uitest::frames(3, 0.1);
    EXPECT_EQ(clip->frame(), 3);
}

TEST_F(Widgets, FocusAndNamedRootChildren) {
    auto a = make<ui::Component>("UI_UIQuestion");
    auto b = make<ui::Component>("UI_UIQuestion");
    ui::root().addChild(a);
    ui::root().addChild(b);
    // With two children of the same name, the one added first is found.
    EXPECT_EQ(ui::root().getChild("UI_UIQuestion"), a);
    a->requestFocus();
    EXPECT_EQ(ui::root().focus(), a.get());
    a->dispose();
    // focus() returns a plain pointer, so disposing the focused object must clear it. Disposal
    // also takes the object off the root, which lets the name lead to the second child.
    EXPECT_EQ(ui::root().focus(), nullptr);
    EXPECT_EQ(ui::root().getChild("UI_UIQuestion"), b);
}

// The order in c goes from x, y to z, x, y, then x, y, z, and ends as y, z once x has moved to the
// other parent.
TEST_F(Widgets, ChildIndexOperations) {
    auto c = make<ui::Component>("c");
    auto x = make<ui::Image>("x"), y = make<ui::Image>("y"), z = make<ui::Image>("z");
    c->addChild(x);
    c->addChild(y);
    c->addChildAt(z, 0);
    EXPECT_EQ(c->childIndex(*z), 0);
    c->addChild(z);  // an own child moves to the end
    EXPECT_EQ(c->childIndex(*z), 2);
    auto other = make<ui::Component>("other");
    other->addChild(x);  // re-parenting
    EXPECT_EQ(x->parent(), other.get());
    EXPECT_EQ(c->numChildren(), 2);
    c->addChild(c);  // refused
    other->addChild(c);
    c->addChild(other);  // would make a cycle: refused
    EXPECT_EQ(other->parent(), nullptr);
    // Child 0 is y, an image: asking for another type gives null instead of a wrong cast.
    EXPECT_EQ(c->childAs<ui::TextField>(0), nullptr);
    EXPECT_NE(c->childAs<ui::Image>(0), nullptr);
}

}  // namespace
