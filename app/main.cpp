// Entry and frame loop: draw, show, clear, take one event, pause.
#include "app/fans.h"
#include "raster/line.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

// The pattern is drawn straight into the surface's memory, which a surface
// that must be locked only holds still while locked.
static void draw_frame()
{
    const bool must_lock = SDL_MUSTLOCK(screen);
    if (must_lock && SDL_LockSurface(screen) < 0)
        return;
    draw_fans();
    if (must_lock)
        SDL_UnlockSurface(screen);
}

int main(int, char*[])
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);  // type reads 0 until a first event
    Uint8 done = 0;

    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_WM_SetCaption("BRESENHAM RUN-SLICED", nullptr);
    screen = SDL_SetVideoMode(640, 400, 32, SDL_HWSURFACE | SDL_HWPALETTE);
    if (screen == nullptr) {
        std::printf("Unable to set video: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    // One event per frame, so a frame is always drawn and shown before a
    // quit request can be seen; the pause is taken in the last frame too.
    while (done != 1) {
        draw_frame();
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        SDL_FillRect(screen, nullptr, 0);
        SDL_PollEvent(&event);
        if (event.type == SDL_QUIT) {
            SDL_Quit();
            done = 1;
        }
        SDL_Delay(10);
    }
    return 0;
}
