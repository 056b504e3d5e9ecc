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

class Painter;
struct DrawItem;
using DrawList = std::vector<DrawItem>;

struct WindowOptions {
    std::string title = "Tailwag";
    int width = 1280;  // initial size in screen points
    int height = 720;
    bool vsync = true;
    double quitAfter = 0;  // seconds of real time; 0 = run until closed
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

    struct Stats {
        std::uint64_t frames = 0;
        std::uint64_t paints = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    void handle(const SDL_Event& e);
    void pointer(int kind, float x, float y);  // 0 down, 1 move, 2 up
    void updateScreenSize();
    void present(const DrawList& list, bool full);
    bool openSurface();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    SDL_Texture* canvas_ = nullptr;  // the picture shown, painted where it changes
    SDL_Surface* surface_ = nullptr;  // the window's own, when drawn into without a GPU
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
