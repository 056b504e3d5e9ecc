// Frames of busy screens: UI update, collecting and painting offscreen.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "desktop/fonts.h"
#include "desktop/render.h"
#include "ui/button.h"
#include "ui/leaves.h"
#include "ui/list.h"
#include "ui/root.h"
#include "ui/text.h"

namespace {

// 40 buttons in a grid; with `pictures` each shows a picture of glyphs and a
// caption, as the game's pictured buttons do.
std::vector<std::shared_ptr<ui::Button>> busyScreen(bool pictures) {
    // The root is shared by the whole process, so it is emptied before building; widgets left from
    // another benchmark would otherwise be measured too.
    auto& root = ui::root();
    root.reset();
    auto list = std::make_shared<ui::List>();
    list->setLayout(ui::ListLayout::FlowHorizontal);
    list->setSize(1200, 640);
    list->setXY(40, 40);
    list->setSpacing(12, 12);
    root.addChild(list);
    const char* texts[] = {"关卡", "關卡", "ステージ", "스테이지", "Level"};
    const char* glyphs[] = {"🐕", "🍦", "🛸", "🧹", "👵"};
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (int i = 0; i < 40; ++i) {
        auto b = std::make_shared<ui::Button>();
        b->setSize(140, 110);
        b->setPivot(0.5f, 0.5f);
        auto img = std::make_shared<ui::Image>();
        img->setSize(140, 80);
        img->setLabel("picture " + std::to_string(i));
        if (pictures) {
            auto p = std::make_shared<ui::Picture>();
            p->w = 2, p->h = 1;
            // The two indexes differ by 2 modulo 5, so a picture never shows the same glyph twice:
            // button 4 takes glyphs 4 and 1.
            p->glyphs.push_back({glyphs[i % 5], 0.5f, 0.5f, 1, false, 0, 1});
            p->glyphs.push_back({glyphs[(i + 2) % 5], 1.5f, 0.55f, 0.8f, true, 10, 1});
            p->shape = ui::Picture::Shape::Round;
            p->color = {250, 236, 200, 255};
            img->setPicture(p);
            img->setCaption(std::string(texts[(i + 1) % 5]) + " " + std::to_string(i + 1));
        }
        b->addChild(img);
        auto t = std::make_shared<ui::TextField>();
        t->setXY(0, 80);
        t->setSize(140, 30);
        t->setAlign(ui::HAlign::Center);
        t->setText(std::string(texts[i % 5]) + " " + std::to_string(i + 1));
        b->addChild(t);
        // Rotations cycle through 0, 1 and 2 degrees, so painting meets both upright and slightly
        // tilted buttons.
        b->setRotation(static_cast<float>(i % 3));
        list->addChild(b);
        buttons.push_back(b);
    }
    return buttons;
}

// Measures the full path: update the tree, collect it into a list, paint that whole list. Building
// the screen stays outside the timed loop.
void BM_BusyFrame(benchmark::State& state) {
    busyScreen(false);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        // The inner block ends the painter's life before the surface it draws on is freed.
        desktop::Painter painter(surface, desktop::FontBook::shared());
        desktop::DrawList list;
        for (auto _ : state) {
            ui::root().update(1.0 / 60);
            list.clear();
            desktop::collectRoot(ui::root(), list);
            painter.paint(list, 1280, 720);
            benchmark::DoNotOptimize(list.data());
        }
    }
    SDL_FreeSurface(surface);
    ui::root().reset();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// Resident memory in KiB. The prefix is six characters long and atol skips the padding and stops
// at the unit, so "VmRSS:  51200 kB" gives 51200. Without such a file or line the result is 0.
long residentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The window's way with a screen of pictured buttons: each frame repaints what
// changed since the frame before. Turning, every button turns a little each
// frame, as a wobbling tween does; still, nothing changes but one caption.
void BM_PicturedButtons(benchmark::State& state, bool turning) {
    auto buttons = busyScreen(true);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    // Taken once the buttons and surface exist, so building them does not count as growth.
    const long before = residentKiB();
    {
        desktop::Painter painter(surface, desktop::FontBook::shared());
        desktop::DrawList list, shown;
        desktop::collectRoot(ui::root(), shown);
        // One full paint before timing makes the surface match `shown`, which the first repaint
        // takes as the previous frame.
        painter.paint(shown, 1280, 720);
        long frame = 0;
        for (auto _ : state) {
            ++frame;
            if (turning) {
                // Angles stay within 15 degrees either way. Each button runs 7 frames ahead of the
                // one before it, so they do not turn in step; in frame 1 button 0 stands at 15 *
                // sin(0.08), about 1.2 degrees.
                for (std::size_t i = 0; i < buttons.size(); ++i)
                    buttons[i]->setRotation(static_cast<float>(15 * std::sin((frame + static_cast<long>(i) * 7) * 0.08)));
            } else {
                // Odd frames use 0.9 and even ones 1.0, so every frame differs from the last in
                // this one button.
                buttons[0]->setAlpha(frame % 2 ? 0.9f : 1.0f);
            }
            ui::root().update(1.0 / 60);
            list.clear();
            desktop::collectRoot(ui::root(), list);
            painter.repaint(list, shown, 1280, 720);
            // The list just painted becomes the previous frame; the older one is cleared and
            // refilled on the next pass.
            std::swap(list, shown);
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["cache_MiB"] = static_cast<double>(painter.cachedBytes()) / (1 << 20);
    }
    // Read after the painter and both lists are destroyed, so it shows what the process still
    // holds, unlike the cache counter, which needs the living painter.
    state.counters["rss_growth_MiB"] = static_cast<double>(residentKiB() - before) / 1024;
    SDL_FreeSurface(surface);
    ui::root().reset();
}
BENCHMARK_CAPTURE(BM_PicturedButtons, still, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PicturedButtons, turning, true)->Unit(benchmark::kMillisecond);

}  // namespace
