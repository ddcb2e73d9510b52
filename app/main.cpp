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

static int note_quit(const SDL_Event* event)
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
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    const bool palettized = info != nullptr && info->vfmt != nullptr && info->vfmt->BitsPerPixel <= 8;
    return palettized ? SDL_HWSURFACE : SDL_HWSURFACE | SDL_HWPALETTE;
}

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
    open_missing_streams();

    // Left to itself, SDL falls back from a windowing display to any driver
    // that starts: classic SDL to a text-mode one, which takes the terminal
    // over from SDL_Init on (raw, so Ctrl-C is lost), the SDL2-backed one to
    // an offscreen one with no window at all. So a driver SDL picks itself
    // starts with standard output silenced, and is kept only if it has a
    // window system; its failure is reported once SDL_Quit has given the
    // terminal back.
    const bool chosen = driver_chosen_by_user();
    const int real_stdout = chosen ? -1 : silence_stdout();
    const int started = SDL_Init(SDL_INIT_EVERYTHING);
    if (started >= 0 && !chosen && !has_window_system()) {
        char driver[32] = "?";
        SDL_VideoDriverName(driver, sizeof driver);
        SDL_Quit();
        restore_stdout(real_stdout);
        std::printf("Unable to set video: no windowing display found (SDL fell back to its \"%s\" driver); "
                    "set DISPLAY to your X display, or SDL_VIDEODRIVER to the driver you want\n", driver);
        return 1;
    }
    restore_stdout(real_stdout);
    if (started < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetEventFilter(note_quit);
    SDL_WM_SetCaption("BRESENHAM RUN-SLICED", nullptr);
    screen = SDL_SetVideoMode(640, 400, 32, video_flags());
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
        if (event.type == SDL_QUIT || quit_dropped()) {
            SDL_Quit();
            done = 1;
        }
        SDL_Delay(10);
    }
    return 0;
}
