// A real window (SDL's offscreen video driver) drawn into its own surface, as
// on a machine without a graphics card: after every change of size the
// surface holds the picture a fresh paint of that size gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/render.h"
#include "desktop/window.h"
#include "ui/leaves.h"
#include "ui/root.h"

namespace {

std::shared_ptr<ui::Graph> box(float x, float y, float w, float h, ui::Color c) {
    auto g = std::make_shared<ui::Graph>();
    g->setXY(x, y);
    g->setSize(w, h);
    g->setColor(c);
    return g;
}

// Pixels of `shown` whose colour is not the one of `want` (same size).
int differing(SDL_Surface* shown, SDL_Surface* want) {
    // Counts pixels, not channels: the bool adds at most 1 per pixel. Both surfaces are walked
    // with the width and height of `shown`, so the caller must make sure that `want` is no
    // smaller.
    int off = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x) {
            Uint32 a = 0, b = 0;
            // Rows are stepped by each surface's own pitch, which may be wider than w * 4. The 4
            // assumes 32-bit pixels in both.
            std::memcpy(&a, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            std::memcpy(&b, static_cast<const Uint8*>(want->pixels) + y * want->pitch + x * 4, 4);
            Uint8 r1, g1, b1, r2, g2, b2;
            // Each value is decoded through its own surface's format, so a different channel order
            // alone is no difference.
            SDL_GetRGB(a, shown->format, &r1, &g1, &b1);
            SDL_GetRGB(b, want->format, &r2, &g2, &b2);
            // One step of rounding per channel is allowed: 127 against 128 matches, 127 against
            // 129 counts the pixel.
            off += std::abs(r1 - r2) > 1 || std::abs(g1 - g2) > 1 || std::abs(b1 - b2) > 1;
        }
    return off;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when the subsystem starts, so one already running has to stop
        // before the variable can take effect.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto& root = ui::root();
        root.reset();
        root.addChild(box(100, 100, 200, 100, {208, 48, 48, 255}));
        root.addChild(box(900, 400, 300, 250, {30, 60, 220, 255}));
        // The veil spans x 250 to 1050 and y 150 to 450, so it overlaps a corner of both boxes and
        // the comparison covers blended pixels too.
        auto veil = box(250, 150, 800, 300, {255, 255, 255, 255});
        veil->setAlpha(0.5f);
        root.addChild(veil);
    }
    void TearDown() override {
        ui::root().reset();
        ::unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(WindowTest, RepaintsThePictureAtEverySize) {
    desktop::Window window;
    desktop::WindowOptions options;
    options.surfaceOnly = true;
    std::string error;
    ASSERT_TRUE(window.open(options, &error)) << error;
    SDL_Window* w = window.sdlWindow();
    auto fullScreen = [w](bool on) { SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes run in this order on one window, each starting from the size the last one left;
    // "back from full screen" needs the entry before it.
    const std::vector<Change> changes = {
        {"as opened", [] {}},
        {"grown", [w] { SDL_SetWindowSize(w, 1400, 800); }},
        {"shrunk", [w] { SDL_SetWindowSize(w, 1000, 600); }},
        {"taller than the picture", [w] { SDL_SetWindowSize(w, 500, 700); }},
        {"wider than the picture", [w] { SDL_SetWindowSize(w, 1500, 400); }},
        {"smallest", [w] { SDL_SetWindowSize(w, 100, 100); }},
        {"full screen", [&] { fullScreen(true); }},
        {"back from full screen", [&] { fullScreen(false); }},
        {"grown again", [w] { SDL_SetWindowSize(w, 1600, 900); }},
    };
    auto& root = ui::root();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        window.takeEvents();
        EXPECT_TRUE(window.show());
        // A change after the resize repaints only where it shows.
        root.childAt(0)->setX(root.childAt(0)->x() + 40);
        // The box keeps its moves: x is 140 after the first round and 460 after the ninth, sliding
        // under the veil.
        EXPECT_TRUE(window.show());
        // SDL owns this surface and invalidates it on a resize, so it is fetched anew each round
        // and not freed here, unlike `want`.
        SDL_Surface* shown = SDL_GetWindowSurface(w);
        ASSERT_NE(shown, nullptr);
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(w, &pw, &ph);
        ASSERT_EQ(shown->w, pw);
        ASSERT_EQ(shown->h, ph);
        SDL_Surface* want = desktop::renderOffscreen(pw, ph);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(differing(shown, want), 0);
        SDL_FreeSurface(want);
        // A press at the window's centre lands at the picture's centre.
        const ui::Vec2 centre = root.screenToRoot({pw / 2.0f, ph / 2.0f});
        // At 500 by 700 the press is at (250, 350) and must still map to about (640, 360),
        // whatever space is left around the picture.
        EXPECT_NEAR(centre.x, 640, 2);
        EXPECT_NEAR(centre.y, 360, 2);
    }
}

}  // namespace
