// The floor the game's start-up and idle figures are measured against: a bare
// SDL2 program that opens the game's window and renderer the same way and
// presents one cleared frame. Options: --ttf FILE opens one face with SDL_ttf,
// --audio opens SDL_mixer, --idle keeps running (waking at 20 Hz, repainting
// once a second) until it is closed.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <string>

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
    if (!ttf.empty() && TTF_Init() == 0) font = TTF_OpenFont(ttf.c_str(), 16);
    if (audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    SDL_Window* w = SDL_CreateWindow("Tailwag", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(r, 244, 241, 234, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::fprintf(stderr, "first frame presented\n");
    std::fflush(stderr);
    bool running = idle;
    Uint32 lastPaint = SDL_GetTicks();
    while (running) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 50) && e.type == SDL_QUIT) running = false;
        if (SDL_GetTicks() - lastPaint >= 1000) {
            lastPaint = SDL_GetTicks();
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    if (font) TTF_CloseFont(font);
    if (audio) Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
