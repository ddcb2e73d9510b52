// Start-up: standard streams opened, SDL started on a driver a user sees.
#include "app/startup.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <utility>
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

// The browser sends no signals.
void hold_quit_requests() {}
void release_quit_requests() {}

// The browser's SDL has one driver, the page's canvas.
Start start_sdl(char*, int)
{
    return SDL_Init(SDL_INIT_EVERYTHING) < 0 ? Start::failed : Start::started;
}

#else

static void quit_requests(int how)
{
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigprocmask(how, &quit, nullptr);
}

void hold_quit_requests() { quit_requests(SIG_BLOCK); }
void release_quit_requests() { quit_requests(SIG_UNBLOCK); }

// Held from before main too: the executable's pre-initialisers run once the
// loader has mapped every library and before any library's initialiser,
// the longest part of the start (the SDL2-backed runtime loads SDL2 in
// one). Only the loader's own mapping of the libraries comes earlier.
static void hold_before_initialisers(int, char**, char**) { hold_quit_requests(); }
[[gnu::used, gnu::section(".preinit_array")]] static void (*hold_at_load)(int, char**, char**) =
    hold_before_initialisers;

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

// While SDL picks its video driver, standard output goes to /dev/null and
// standard error to a file of its own: neither is then a terminal, so a
// text-mode driver finds none to take over (its terminal library makes raw
// whichever of the two is one), and what the libraries say on standard
// error meanwhile (why an X display refused, say) is shown once it is back.
struct Quiet {
    int out = -1, err = -1;  // the real streams, while they are away
    int said = -1;           // what was written to standard error meanwhile
};

// Puts `replacement` on descriptor fd; returns fd's own, kept, or -1.
int redirect(int fd, int replacement)
{
    const int saved = replacement >= 0 ? dup(fd) : -1;
    if (saved >= 0 && dup2(replacement, fd) < 0) {
        close(saved);
        return -1;
    }
    if (replacement >= 0)
        close(replacement);
    return saved;
}

Quiet quieten()
{
    std::fflush(stdout);
    std::fflush(stderr);
    Quiet q;
    q.out = redirect(STDOUT_FILENO, open("/dev/null", O_WRONLY));
    char name[] = "/tmp/runslice-XXXXXX";
    q.said = mkstemp(name);
    if (q.said >= 0) {
        unlink(name);
        q.err = redirect(STDERR_FILENO, dup(q.said));
        if (q.err < 0) {
            close(q.said);
            q.said = -1;
        }
    }
    return q;
}

void speak(const Quiet& q)
{
    std::fflush(stdout);
    std::fflush(stderr);
    for (const auto& [fd, saved] : {std::pair(STDOUT_FILENO, q.out), std::pair(STDERR_FILENO, q.err)})
        if (saved >= 0) {
            dup2(saved, fd);
            close(saved);
        }
    if (q.said < 0)
        return;
    char text[4096];
    lseek(q.said, 0, SEEK_SET);
    for (ssize_t n; (n = read(q.said, text, sizeof text)) > 0;)
        if (write(STDERR_FILENO, text, std::size_t(n)) != n)
            break;
    close(q.said);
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
    // Video alone first, so that nothing else starts (the sound library's
    // complaints on a machine without a sound card, say) unless it is kept.
    const bool chosen = driver_chosen_by_user();
    const Quiet quiet = chosen ? Quiet() : quieten();
    const int started = SDL_Init(SDL_INIT_VIDEO);
    const bool refused = started >= 0 && !chosen && !draws_where_seen(SDL_VideoDriverName(driver, size) ? driver : "");
    if (refused)
        SDL_Quit();
    speak(quiet);
    if (refused)
        return Start::no_window_system;
    return started < 0 || SDL_InitSubSystem(SDL_INIT_EVERYTHING & ~SDL_INIT_VIDEO) < 0 ? Start::failed
                                                                                        : Start::started;
}

#endif
