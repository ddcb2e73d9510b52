// Entry and frame loop: draw, show, clear, take one event, pause.
#include "app/fans.h"
#include "app/startup.h"
#include "raster/line.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>

// SDL consults the event filter for a quit request before it tries to queue
// it, so the request is seen here even when a full queue then drops it (a
// burst of pointer motion fills the queue faster than one event per frame
// empties it). Classic SDL calls the filter for SIGTERM from its signal
// handler, hence sig_atomic_t.
static volatile std::sig_atomic_t quit_requested = 0;

[[maybe_unused]] static int note_quit(const SDL_Event* event)  // not on the web
{
    if (event->type == SDL_QUIT)
        quit_requested = 1;
    return 1;  // every event is queued as before
}

// A quit request that was seen but is not waiting in the queue was dropped.
// While it waits, the events queued ahead of it are taken one per frame.
static bool quit_dropped()
{
    SDL_Event pending;
    return quit_requested && SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_QUITMASK) == 0;
}

// SDL_HWPALETTE on a palettized display turns every colour of the 32-bit
// surface into one palette entry; without it SDL converts them right.
static Uint32 video_flags()
{
#ifdef __EMSCRIPTEN__  // the browser's SDL takes the flag for a palettized screen
    return SDL_HWSURFACE;
#else
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    const bool palettized = info != nullptr && info->vfmt != nullptr && info->vfmt->BitsPerPixel <= 8;
    return palettized ? SDL_HWSURFACE : SDL_HWSURFACE | SDL_HWPALETTE;
#endif
}

// The pattern is drawn straight into the surface's memory, which a surface
// that must be locked only holds still while locked. (The browser's SDL
// gives the memory only while locked, and its unlock shows the frame.)
static void draw_frame()
{
    const bool must_lock = SDL_MUSTLOCK(screen);
    if (must_lock && SDL_LockSurface(screen) < 0)
        return;
    draw_fans();
    if (must_lock)
        SDL_UnlockSurface(screen);
}

// The clear: pixel value 0, once the frame is shown. The browser's SDL fills
// its visible canvas at once, and takes 0 for transparent, which clears
// nothing: there the clear is opaque black and opens the frame instead, in
// the same turn of the browser as the drawing and the unlock that shows it.
#ifdef __EMSCRIPTEN__
constexpr bool clear_first = true;
#else
constexpr bool clear_first = false;
#endif

static void clear_frame()
{
    SDL_FillRect(screen, nullptr, clear_first ? SDL_MapRGB(screen->format, 0, 0, 0) : 0);
}

int main(int, char*[])
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);  // type reads 0 until a first event
    Uint8 done = 0;
    open_missing_streams();
    hold_quit_requests();

    char driver[32] = "?";
    const Start start = start_sdl(driver, sizeof driver);
    if (start == Start::no_window_system) {  // SDL is shut down already
        std::printf("Unable to set video: no windowing display found (SDL fell back to its \"%s\" driver); "
                    "set DISPLAY to your X display, or SDL_VIDEODRIVER to the driver you want\n", driver);
        return 1;
    }
    if (start == Start::failed) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
#ifndef __EMSCRIPTEN__  // the browser's SDL has no such filter; no quit request reaches a page's loop
    SDL_SetEventFilter(note_quit);
#endif
    SDL_WM_SetCaption("BRESENHAM RUN-SLICED", nullptr);
    screen = SDL_SetVideoMode(640, 400, 32, video_flags());
    if (screen == nullptr) {
        std::printf("Unable to set video: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    release_quit_requests();

    // One event per frame, so a frame is always drawn and shown before a
    // quit request can be seen; the pause is taken in the last frame too.
    while (done != 1) {
        if (clear_first)
            clear_frame();
        draw_frame();
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        if (!clear_first)
            clear_frame();
        SDL_PollEvent(&event);
        if (event.type == SDL_QUIT || quit_dropped()) {
            SDL_Quit();
            done = 1;
        }
        SDL_Delay(10);
    }
    return 0;
}
