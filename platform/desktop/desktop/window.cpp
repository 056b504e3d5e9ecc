#include "desktop/window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/fonts.h"
#include "desktop/render.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "ui/root.h"

namespace desktop {

namespace {
double now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// The top-most active press button at a root point.
std::shared_ptr<engine::Component> pressButtonAt(ui::Vec2 p) {
    std::shared_ptr<engine::Component> hit;
    engine::Runtime::get().forEachObject([&](engine::Object& o) {
        if (o.isDestroyed() || !o.isActive()) return;
        for (auto& c : o.components()) {
            auto* b = dynamic_cast<engine::PressButton*>(c.get());
            if (!b || b->isDestroyed()) continue;
            const auto& r = b->place;
            if (p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height) hit = c;
        }
    });
    return hit;
}

}  // namespace

// Whether GL would run on a graphics card. Without one it is rasterised on the
// CPU, more slowly than SDL's own drawing into the window's surface, which also
// sends only what changed. A renderer named in SDL_RENDER_DRIVER is always taken.
bool gpuRendering() {
    if (const char* named = std::getenv("SDL_RENDER_DRIVER"); named && *named) return true;
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

Window::Window() = default;

Window::~Window() {
    painter_.reset();
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::displayAvailable(std::string* why) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool named = driver && *driver;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if (!named && !(x && *x) && !(wl && *wl)) {
        if (why) *why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("no display: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool Window::open(const WindowOptions& options, std::string* error) {
    options_ = options;
    // Touches arrive as the mouse as well; the mouse must not make touches of its own.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!displayAvailable(error)) return false;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    if ((options.surfaceOnly || !gpuRendering()) && openSurface()) {
        onSurface_ = true;
        engine::Log::info("desktop: no graphics card: drawing into the window's surface");
    } else {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        painter_ = std::make_unique<Painter>(renderer_, FontBook::shared());
        painter_->setFrameBudget(Painter::kWindowFrameBudget);
    }
    updateScreenSize();
    return true;
}

// What a painter made on the surface paints into.
Window::SurfaceShape Window::shapeOf(const SDL_Surface* s) {
    if (!s) return {};
    return {s, s->pixels, s->w, s->h, s->pitch, s->format ? s->format->format : 0};
}

// A painter on the window's surface as it is now (after a resize the surface
// SDL hands back may be the same object over new pixels).
bool Window::openSurface() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    shownList_.clear();
    painted_ = {};
    // SDL would back the surface with a GL renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    painted_ = shapeOf(surface_);
    surfaceStale_ = false;
    painter_ = std::make_unique<Painter>(surface_, FontBook::shared());
    // A screen of pictures never seen before is built over a few frames, none of them long.
    painter_->setFrameBudget(Painter::kWindowFrameBudget);
    return true;
}

// What the last paint left out for want of time, painted now and sent.
bool Window::finishPicture() {
    const auto& root = ui::root();
    if (onSurface_) {
        if (surfaceStale_ || shapeOf(SDL_GetWindowSurface(window_)) != painted_) return false;
        if (!painter_->finish(shownList_, root.width(), root.height())) return false;
        const SDL_Rect area = painter_->painted();
        SDL_UpdateWindowSurfaceRects(window_, &area, 1);
        return true;
    }
    if (!canvas_) return present(shownList_, true);
    if (SDL_SetRenderTarget(renderer_, canvas_) != 0) return false;
    painter_->finish(shownList_, root.width(), root.height());
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

// The picture is kept in a target texture (or the window's surface), so that a
// change repaints only where it shows; each present of a texture copies all of
// it to the window, the surface sends only the changed area.
bool Window::present(const DrawList& list, bool full) {
    const auto& root = ui::root();
    if (onSurface_) {
        // Asking for the surface also makes SDL build it anew after a size change.
        const SurfaceShape now = shapeOf(SDL_GetWindowSurface(window_));
        if (surfaceStale_ || !painter_ || !now.surface || now != painted_) {
            if (!openSurface()) {
                if (!noSurface_) engine::Log::warning(std::string("desktop: the window has no surface to draw into: ") + SDL_GetError());
                noSurface_ = true;
                return false;
            }
            noSurface_ = false;
        }
        if (full || shownList_.empty()) {
            painter_->paint(list, root.width(), root.height());
            SDL_UpdateWindowSurface(window_);
        } else if (painter_->repaint(list, shownList_, root.width(), root.height())) {
            const SDL_Rect area = painter_->painted();
            SDL_UpdateWindowSurfaceRects(window_, &area, 1);
        }
        shownList_ = list;
        return true;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (canvas_ && (canvasW_ != ow || canvasH_ != oh)) {
        SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
    }
    if (!canvas_ && SDL_RenderTargetSupported(renderer_)) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
        if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        canvasW_ = ow;
        canvasH_ = oh;
        full = true;
    }
    if (!canvas_ || SDL_SetRenderTarget(renderer_, canvas_) != 0) {
        painter_->paint(list, root.width(), root.height());
    } else {
        if (full || shownList_.empty()) painter_->paint(list, root.width(), root.height());
        else painter_->repaint(list, shownList_, root.width(), root.height());
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    shownList_ = list;
    return true;
}

void Window::updateScreenSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    ui::root().setScreenSize(static_cast<float>(w), static_cast<float>(h));
    dirty_ = true;
}

void Window::pointer(int kind, float x, float y) {
    auto& root = ui::root();
    const ui::Vec2 p = root.screenToRoot({x, y});
    if (kind == 0) {
        down_ = true;
        // The engine's own buttons lie over the UI root.
        if (auto b = pressButtonAt(p)) {
            pressed_ = b;
            return;
        }
        root.pointerDown(0, p);
    } else if (kind == 1) {
        if (!down_ || !pressed_.expired()) return;
        root.pointerMove(0, p);
    } else {
        if (!down_) return;
        down_ = false;
        if (auto b = pressed_.lock()) {
            pressed_.reset();
            if (b == pressButtonAt(p))
                if (auto* pb = dynamic_cast<engine::PressButton*>(b.get())) pb->press();
            return;
        }
        root.pointerUp(0, p);
    }
}

void Window::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: dirty_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                surfaceStale_ = true;
                updateScreenSize();
            }
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) {
                down_ = false;
                pressed_.reset();
                ui::root().pointerCancel();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) pointer(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION: pointer(1, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)); break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointer(2, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
                bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        default: break;
    }
}

void Window::takeEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

bool Window::show() {
    DrawList list;
    collectRoot(ui::root(), list);
    collectWidgets(list, pressed_.lock().get());
    int ow = 0, oh = 0;
    if (onSurface_) SDL_GetWindowSizeInPixels(window_, &ow, &oh);
    else SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const std::uint64_t sig = signature(list) ^ (static_cast<std::uint64_t>(ow) << 40) ^ (static_cast<std::uint64_t>(oh) << 20);
    if (!dirty_ && sig == shown_) {
        if (painter_ && painter_->unfinished() && finishPicture()) {
            stillFrames_ = 0;
            return true;
        }
        ++stillFrames_;
        return false;
    }
    if (!present(list, dirty_)) return false;  // tried again next frame
    // Start-up time is measured to this line.
    if (stats_.paints == 0) engine::Log::info("desktop: first frame presented");
    ++stats_.paints;
    shown_ = sig;
    dirty_ = false;
    stillFrames_ = 0;
    return true;
}

void Window::run() {
    if (!window_) return;
    auto& rt = engine::Runtime::get();
    const int fps = engine::App::targetFrameRate() > 0 ? std::min(engine::App::targetFrameRate(), 240) : 60;
    const double period = 1.0 / fps;
    const double start = now();
    double last = start;
    double next = start;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool blockingWait = driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa";
    // After a tenth of a second without change the loop ticks slower (a once-a-second countdown
    // must not keep it at full rate); any input or change brings it back at once.
    constexpr std::uint64_t kStillAfter = 6;
    constexpr double kStillPeriod = 1.0 / 20;
    while (!closed_ && !engine::App::quitRequested()) {
        // Sleep until the frame is due, taking input as it comes.
        SDL_Event e;
        for (;;) {
            const double wait = next - now();
            if (wait <= 0.0005) {
                takeEvents();
                break;
            }
            const int ms = std::max(1, static_cast<int>(wait * 1000));
            bool got = false;
            if (blockingWait) {
                got = SDL_WaitEventTimeout(&e, ms) != 0;
            } else {
                // Drivers without a blocking wait would poll every millisecond: sleep instead.
                SDL_Delay(static_cast<Uint32>(std::min(ms, 16)));
                got = SDL_PollEvent(&e) != 0;
            }
            if (got) {
                handle(e);
                if (stillFrames_ >= kStillAfter && e.type != SDL_MOUSEMOTION) {
                    stillFrames_ = 0;
                    next = now();
                } else if (e.type == SDL_MOUSEMOTION && down_) {
                    stillFrames_ = 0;
                }
            }
        }
        if (closed_) break;
        const double t = now();
        // A stall (a dragged window, a debugger) is not replayed as a burst of game time.
        rt.frame(std::clamp(t - last, 0.0, 0.1));
        last = t;
        ++stats_.frames;

        show();
        next += stillFrames_ >= kStillAfter ? kStillPeriod : period;
        if (next < now() - period) next = now();  // fell behind: no catching up
        // A slow tick must not delay a real-time continuation (the play-time turn): wake for it.
        if (auto due = rt.secondsToNextRealWait()) next = std::min(next, now() + *due);
        if (options_.quitAfter > 0 && now() - start >= options_.quitAfter) break;
    }
    engine::Log::info("desktop: " + std::to_string(stats_.frames) + " frames, " + std::to_string(stats_.paints) +
                      " painted, in " + std::to_string(static_cast<int>(now() - start)) + " s");
}

}  // namespace desktop
