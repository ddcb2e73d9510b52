// Start-up: standard streams opened, SDL started on a driver a user sees.
#include "app/startup.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

void open_missing_streams()
{
    // open() takes the lowest free descriptor, so going up from 0 each one
    // lands on the descriptor that was missing.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd)
                close(opened);
        }
}

#ifdef __EMSCRIPTEN__

// The browser's SDL has one driver, the page's canvas.
Start start_sdl(char*, int)
{
    return SDL_Init(SDL_INIT_EVERYTHING) < 0 ? Start::failed : Start::started;
}

#else

namespace {

// An empty SDL_VIDEODRIVER names no driver, but classic SDL looks for one
// called "" and starts none ("No available video device"): it is removed,
// so that both runtimes choose as if it were unset.
bool driver_chosen_by_user()
{
    const char* name = std::getenv("SDL_VIDEODRIVER");
    if (name != nullptr && name[0] == '\0')
        unsetenv("SDL_VIDEODRIVER");
    return name != nullptr && name[0] != '\0';
}

int silence_stdout()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0 && dup2(null, STDOUT_FILENO) >= 0) {
        close(null);
        return saved;
    }
    if (saved >= 0)
        close(saved);
    if (null >= 0)
        close(null);
    return -1;
}

void restore_stdout(int saved)
{
    if (saved < 0)
        return;
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

// The rule: SDL falls back, when no display will start, to a driver that
// draws nowhere a user sees, and those are refused: classic SDL's text-mode
// driver (caca), the SDL2-backed runtime's offscreen one, and dummy on both.
// Every other driver is SDL's own choice and is kept: x11 on both runtimes
// and wayland on the SDL2-backed one put a window on the user's display.
// (SDL_GetWMInfo cannot be the rule: the SDL2-backed runtime fills it in
// for X11 only, so a Wayland window reports no window system.)
bool draws_where_seen(const char* driver)
{
    for (const char* fallback : {"caca", "offscreen", "dummy"})
        if (std::strcmp(driver, fallback) == 0)
            return false;
    return true;
}

}  // namespace

Start start_sdl(char* driver, int size)
{
    const bool chosen = driver_chosen_by_user();
    const int real_stdout = chosen ? -1 : silence_stdout();
    // Video alone first, so that nothing else starts (the sound library's
    // complaints on a machine without a sound card, say) unless it is kept.
    int started = SDL_Init(SDL_INIT_VIDEO);
    if (started >= 0 && !chosen && !draws_where_seen(SDL_VideoDriverName(driver, size) ? driver : "")) {
        SDL_Quit();
        restore_stdout(real_stdout);
        return Start::no_window_system;
    }
    if (started >= 0)
        started = SDL_InitSubSystem(SDL_INIT_EVERYTHING & ~SDL_INIT_VIDEO);
    restore_stdout(real_stdout);
    return started < 0 ? Start::failed : Start::started;
}

#endif
