#pragma once
// The game in a window: runs the engine's frames on the real clock, draws the
// UI root and the engine's widgets, turns the mouse (and touches, which SDL
// also reports as the mouse) into the toolkit's single touch, and paces
// frames: 60 per second with vsync where the driver has it; a still screen is
// not painted again and the loop sleeps between frames.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace desktop {

// Whether GL would run on a graphics card (a renderer named in SDL_RENDER_DRIVER
// counts as one); without one the window draws into its own surface.
bool gpuRendering();

class Painter;
struct DrawItem;
using DrawList = std::vector<DrawItem>;

struct WindowOptions {
    std::string title = "Tailwag";
    int width = 1280;  // initial size in screen points
    int height = 720;
    bool vsync = true;
    double quitAfter = 0;  // seconds of real time; 0 = run until closed
    // Draw into the window's own surface even where a graphics card is found
    // (tests: the path of a machine without one).
    bool surfaceOnly = false;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window can be shown here (a display and a video driver).
    static bool displayAvailable(std::string* why = nullptr);

    // False (with the reason) when there is no display.
    bool open(const WindowOptions& options, std::string* error = nullptr);
    // Frames until the game quits, the window is closed or quitAfter passes.
    void run();

    // The parts of a frame that are the window's: the events waiting, and
    // painting the UI root where it changed (true when it painted).
    void takeEvents();
    bool show();
    SDL_Window* sdlWindow() const { return window_; }
    const Painter* painter() const { return painter_.get(); }  // for the benchmarks

    struct Stats {
        std::uint64_t frames = 0;
        std::uint64_t paints = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    void handle(const SDL_Event& e);
    void pointer(int kind, float x, float y);  // 0 down, 1 move, 2 up
    void updateScreenSize();
    // False when nothing could be painted (no surface at this moment).
    bool present(const DrawList& list, bool full);
    bool openSurface();
    bool finishPicture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    SDL_Texture* canvas_ = nullptr;  // the picture shown, painted where it changes
    bool onSurface_ = false;          // drawn into the window's own surface, without a GPU
    SDL_Surface* surface_ = nullptr;  // that surface, as the painter was made on it
    // What the painter was made on: after a resize SDL may hand back the same
    // surface object with other pixels, size or stride.
    struct SurfaceShape {
        const SDL_Surface* surface = nullptr;
        const void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0;
        Uint32 format = 0;
        bool operator==(const SurfaceShape&) const = default;
    } painted_;
    static SurfaceShape shapeOf(const SDL_Surface* s);
    bool noSurface_ = false;     // said once in the log until a surface comes
    bool surfaceStale_ = false;  // the window's size changed since the painter was made
    std::uint64_t shown_ = 0;    // signature of the picture shown
    std::uint64_t stillFrames_ = 0;
    int canvasW_ = 0, canvasH_ = 0;
    DrawList shownList_;
    WindowOptions options_;
    Stats stats_;
    bool closed_ = false;
    bool dirty_ = true;
    bool down_ = false;
    std::weak_ptr<engine::Component> pressed_;  // the engine press button under the press, if any
};

}  // namespace desktop
