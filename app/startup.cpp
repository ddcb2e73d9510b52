// Start-up: standard streams opened, SDL started on a windowing display.
#include "app/startup.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// The browser's SDL has one driver, the page's canvas, and no SDL_GetWMInfo.
Start start_sdl(char*, int)
{
    return SDL_Init(SDL_INIT_EVERYTHING) < 0 ? Start::failed : Start::started;
}

#else

#include <SDL_syswm.h>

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

// SDL_GetWMInfo is SDL's own answer, and needs no window yet: a driver that
// puts its windows on a window system fills it in (x11 on both runtimes),
// one that draws anywhere else has nothing to give (classic SDL's text-mode
// and framebuffer drivers, the SDL2-backed runtime's offscreen one, dummy).
bool has_window_system()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) > 0;
}

}  // namespace

Start start_sdl(char* driver, int size)
{
    const bool chosen = driver_chosen_by_user();
    const int real_stdout = chosen ? -1 : silence_stdout();
    const int started = SDL_Init(SDL_INIT_EVERYTHING);
    if (started >= 0 && !chosen && !has_window_system()) {
        SDL_VideoDriverName(driver, size);
        SDL_Quit();
        restore_stdout(real_stdout);
        return Start::no_window_system;
    }
    restore_stdout(real_stdout);
    return started < 0 ? Start::failed : Start::started;
}

#endif
