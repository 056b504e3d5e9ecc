// The floor the game's start-up and idle figures are measured against: a bare
// SDL2 program that opens the game's window the way the game does on this
// machine and presents one frame. Without a graphics card (no /dev/dri device,
// unless SDL_RENDER_DRIVER names a renderer) it draws into the window's own
// surface, as the game does; with one, through an accelerated renderer.
// Options: --ttf FILE opens one face with SDL_ttf and draws one line of text
// in the frame, --audio opens SDL_mixer as the game opens it, --idle keeps
// running (waking at 20 Hz, repainting once a second) until it is closed.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "desktop/window.h"

namespace {

struct Frame {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null: the window's surface
    SDL_Surface* line = nullptr;       // the text, if any

    bool paint() {
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 244, 241, 234, 255);
            SDL_RenderClear(renderer);
            if (line)
                if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, line)) {
                    const SDL_Rect at{40, 40, line->w, line->h};
                    SDL_RenderCopy(renderer, t, nullptr, &at);
                    SDL_DestroyTexture(t);
                }
            SDL_RenderPresent(renderer);
            return true;
        }
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return false;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 244, 241, 234));
        if (line) {
            SDL_Rect at{40, 40, line->w, line->h};
            SDL_BlitSurface(line, nullptr, s, &at);
        }
        return SDL_UpdateWindowSurface(window) == 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string ttf;
    bool audio = false, idle = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ttf") == 0 && i + 1 < argc) ttf = argv[++i];
        else if (std::strcmp(argv[i], "--audio") == 0) audio = true;
        else if (std::strcmp(argv[i], "--idle") == 0) idle = true;
        else {
            std::fprintf(stderr, "usage: tailwag_bare_window [--ttf FILE] [--audio] [--idle]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = nullptr;
    Frame frame;
    if (!ttf.empty() && TTF_Init() == 0) font = TTF_OpenFont(ttf.c_str(), 32);
    if (font) frame.line = TTF_RenderUTF8_Blended(font, "尾巴 Tailwag 狗", SDL_Color{30, 30, 34, 255});
    if (audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
        Mix_AllocateChannels(24);
    frame.window = SDL_CreateWindow("Tailwag", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!frame.window) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    if (desktop::gpuRendering()) {
        frame.renderer = SDL_CreateRenderer(frame.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!frame.renderer) frame.renderer = SDL_CreateRenderer(frame.window, -1, SDL_RENDERER_SOFTWARE);
        if (!frame.renderer) {
            std::fprintf(stderr, "bare: %s\n", SDL_GetError());
            return 1;
        }
    } else {
        // As the game: no renderer of SDL's own behind the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!frame.paint()) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    std::fprintf(stderr, "first frame presented (%s)\n", frame.renderer ? "renderer" : "window surface");
    std::fflush(stderr);
    bool running = idle;
    Uint32 lastPaint = SDL_GetTicks();
    while (running) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 50) && e.type == SDL_QUIT) running = false;
        if (SDL_GetTicks() - lastPaint >= 1000) {
            lastPaint = SDL_GetTicks();
            frame.paint();
        }
    }
    if (frame.line) SDL_FreeSurface(frame.line);
    if (frame.renderer) SDL_DestroyRenderer(frame.renderer);
    SDL_DestroyWindow(frame.window);
    if (font) TTF_CloseFont(font);
    if (audio) Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
