// A scripted stand-in for SDL and the pattern, linked with the real entry in
// place of both, so that a test can see the entry's calls in their order.
//
// RUNSLICE_SCRIPT holds words: init=fail, video=fail, lock (a surface that
// must be locked), and events=a,b,... with each of motion, key, active,
// expose, quit or none (no event pending) taken by one SDL_PollEvent. Every
// call is written to standard error as one line; standard output is left to
// the program.
#include "app/fans.h"
#include "raster/line.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string script()
{
    const char* text = std::getenv("RUNSLICE_SCRIPT");
    return text == nullptr ? "" : text;
}

bool scripted(const char* word) { return script().find(word) != std::string::npos; }

std::vector<std::string> events()
{
    std::vector<std::string> list;
    const std::string s = script();
    const std::size_t at = s.find("events=");
    if (at == std::string::npos)
        return list;
    std::string rest = s.substr(at + 7, s.find(' ', at) - at - 7);
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t comma = std::min(rest.find(',', start), rest.size());
        list.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    return list;
}

SDL_Surface surface;
Uint32 pixels[4];
bool quit_called = false;
int frames = 0;

void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// Anything after SDL_Quit but the pause is a fault worth naming in the trace.
const char* after_quit() { return quit_called ? " AFTER-QUIT" : ""; }

}  // namespace

SDL_Surface* screen = nullptr;

void draw_fans()
{
    note("draw_fans%s%s", screen == &surface ? "" : " WRONG-SCREEN", after_quit());
    if (++frames > 1000) {
        note("runaway: still drawing after 1000 frames");
        _exit(99);
    }
}

int SDL_Init(Uint32 flags)
{
    note("SDL_Init %#x", unsigned(flags));
    return scripted("init=fail") ? -1 : 0;
}

char* SDL_GetError()
{
    static char text[] = "scripted failure";
    return text;
}

void SDL_Quit()
{
    note("SDL_Quit");
    quit_called = true;
}

void SDL_WM_SetCaption(const char* title, const char* icon)
{
    note("SDL_WM_SetCaption \"%s\" %s", title, icon == nullptr ? "NULL" : icon);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    note("SDL_SetVideoMode %d %d %d %#x", width, height, bpp, unsigned(flags));
    if (scripted("video=fail"))
        return nullptr;
    surface.w = width;
    surface.h = height;
    surface.pitch = Uint16(width * 4);
    surface.pixels = pixels;
    surface.flags = scripted("lock") ? SDL_HWSURFACE : SDL_SWSURFACE;
    return &surface;
}

int SDL_LockSurface(SDL_Surface*)
{
    note("SDL_LockSurface%s", after_quit());
    return 0;
}

void SDL_UnlockSurface(SDL_Surface*) { note("SDL_UnlockSurface%s", after_quit()); }

void SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    note("SDL_UpdateRect%s %d %d %u %u%s", s == &surface ? "" : " WRONG-SURFACE", int(x), int(y),
        unsigned(w), unsigned(h), after_quit());
}

int SDL_FillRect(SDL_Surface* s, SDL_Rect* rect, Uint32 colour)
{
    note("SDL_FillRect%s %s %u%s", s == &surface ? "" : " WRONG-SURFACE", rect == nullptr ? "NULL" : "rect",
        unsigned(colour), after_quit());
    return 0;
}

int SDL_PollEvent(SDL_Event* event)
{
    static const std::vector<std::string> queue = events();
    static std::size_t next = 0;
    const std::string name = next < queue.size() ? queue[next++] : "none";
    note("SDL_PollEvent %s%s", name.c_str(), after_quit());
    const struct { const char* name; Uint8 type; } types[] = {
        {"motion", SDL_MOUSEMOTION}, {"key", SDL_KEYDOWN}, {"active", SDL_ACTIVEEVENT},
        {"expose", SDL_VIDEOEXPOSE}, {"quit", SDL_QUIT},
    };
    for (const auto& t : types)
        if (name == t.name) {
            std::memset(event, 0, sizeof *event);
            event->type = t.type;
            return 1;
        }
    return 0;  // nothing pending: the record keeps what it held
}

void SDL_Delay(Uint32 ms) { note("SDL_Delay %u", unsigned(ms)); }
