// One frame of a busy screen: UI update, collecting and painting offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "desktop/fonts.h"
#include "desktop/render.h"
#include "ui/button.h"
#include "ui/leaves.h"
#include "ui/list.h"
#include "ui/root.h"
#include "ui/text.h"

namespace {

// Fills the shared root with 40 picture buttons. Seven fit across the list: 7 * 140 + 6 * 12 =
// 1052, while an eighth would need 1204 of the 1200 available.
void busyScreen() {
    auto& root = ui::root();
    root.reset();
    auto list = std::make_shared<ui::List>();
    list->setLayout(ui::ListLayout::FlowHorizontal);
    list->setSize(1200, 640);
    list->setXY(40, 40);
    list->setSpacing(12, 12);
    root.addChild(list);
    const char* texts[] = {"关卡", "關卡", "ステージ", "스테이지", "Level"};
    for (int i = 0; i < 40; ++i) {
        auto b = std::make_shared<ui::Button>();
        b->setSize(140, 110);
        auto img = std::make_shared<ui::Image>();
        img->setSize(140, 80);
        img->setLabel("picture " + std::to_string(i));
        b->addChild(img);
        auto t = std::make_shared<ui::TextField>();
        t->setXY(0, 80);
        t->setSize(140, 30);
        t->setAlign(ui::HAlign::Center);
        // Cycles through the five scripts so that glyphs of each are drawn; i = 6 gives texts[1]
        // and the number 7.
        t->setText(std::string(texts[i % 5]) + " " + std::to_string(i + 1));
        b->addChild(t);
        // Rotations of 0, 1 and 2 in turn mix upright and tilted drawing in one frame.
        b->setRotation(static_cast<float>(i % 3));
        list->addChild(b);
    }
}

void BM_BusyFrame(benchmark::State& state) {
    busyScreen();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        // Painter and list are built once, outside the timed loop, and the enclosing block
        // destroys the painter before its surface is freed.
        desktop::Painter painter(surface, desktop::FontBook::shared());
        desktop::DrawList list;
        for (auto _ : state) {
            ui::root().update(1.0 / 60);
            // The list is reused from frame to frame; without this, each pass would paint the
            // earlier frames too.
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

}  // namespace
