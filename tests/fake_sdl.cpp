// A scripted stand-in for SDL and the pattern, linked with the real entry in
// place of both, so that a test can see the entry's calls in their order.
//
// RUNSLICE_SCRIPT holds words: init=fail (video does not start), rest=fail
// (the other subsystems do not), video=fail, driver=NAME (the video driver
// SDL picked, x11 by default), chatter (SDL_Init prints a line on standard
// output, as libraries do, through stdio's buffer), depth=8 (a palettized
// display), lock (a surface that must be locked), lockfail=N (and whose
// first N locks fail), events=a,b,... and burst=N.
//
// Events go through a queue like classic SDL 1.2's: 127 places, the event
// filter consulted for each event before it is queued, and an event that
// finds the queue full dropped. Every SDL_PollEvent first lets arrive the
// next entry of events= (motion, key, active, expose, quit, or none for
// nothing), and the first also burst=N motions followed by a quit, then takes
// the queue's head. Every call is written to standard error as one line;
// standard output is left to the program.
#include "app/fans.h"
#include "raster/line.h"

#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string script()
{
    const char* text = std::getenv("RUNSLICE_SCRIPT");
    return text == nullptr ? "" : text;
}

bool scripted(const char* word) { return script().find(word) != std::string::npos; }

// The text after `word` (which ends in '='), up to the next space; `absent`
// when the script has no such word.
std::string value_of(const char* word, const std::string& absent = "")
{
    const std::string s = script();
    const std::size_t at = s.find(word);
    if (at == std::string::npos)
        return absent;
    const std::size_t from = at + std::strlen(word);
    return s.substr(from, s.find(' ', from) - from);
}

std::vector<std::string> events()
{
    std::vector<std::string> list;
    if (!scripted("events="))
        return list;
    const std::string rest = value_of("events=");
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t comma = std::min(rest.find(',', start), rest.size());
        list.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    return list;
}

int number_after(const char* word)
{
    const std::string s = script();
    const std::size_t at = s.find(word);
    return at == std::string::npos ? 0 : std::atoi(s.c_str() + at + std::strlen(word));
}

SDL_Surface surface;
Uint32 pixels[4];
bool quit_called = false;
int frames = 0;
int locks = 0;
SDL_EventFilter filter = nullptr;

constexpr std::size_t queue_places = 127;
std::deque<Uint8> queue;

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

// Whether standard output is /dev/null just now.
bool stdout_is_null()
{
    struct stat out, null;
    return fstat(STDOUT_FILENO, &out) == 0 && stat("/dev/null", &null) == 0 && out.st_rdev == null.st_rdev &&
           S_ISCHR(out.st_mode);
}

int SDL_Init(Uint32 flags)
{
    note("SDL_Init %#x%s", unsigned(flags), stdout_is_null() ? " stdout=null" : "");
    if (scripted("chatter"))
        std::printf("library chatter\n");
    return scripted("init=fail") ? -1 : 0;
}

int SDL_InitSubSystem(Uint32 flags)
{
    note("SDL_InitSubSystem %#x%s", unsigned(flags), stdout_is_null() ? " stdout=null" : "");
    return scripted("rest=fail") ? -1 : 0;
}

char* SDL_VideoDriverName(char* name, int length)
{
    const std::string driver = value_of("driver=", "x11");
    note("SDL_VideoDriverName: %s%s", driver.c_str(), stdout_is_null() ? " stdout=null" : "");
    std::snprintf(name, std::size_t(length), "%s", driver.c_str());
    return name;
}

char* SDL_GetError()
{
    static char text[] = "scripted failure";
    return text;
}

void SDL_Quit()
{
    note("SDL_Quit%s", stdout_is_null() ? " stdout=null" : "");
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

const SDL_VideoInfo* SDL_GetVideoInfo()
{
    static SDL_PixelFormat format;
    static SDL_VideoInfo info;
    format.BitsPerPixel = Uint8(scripted("depth=8") ? 8 : 32);
    info.vfmt = &format;
    note("SDL_GetVideoInfo");
    return &info;
}

void SDL_SetEventFilter(SDL_EventFilter f)
{
    note("SDL_SetEventFilter%s", f == nullptr ? " NULL" : "");
    filter = f;
}

int SDL_LockSurface(SDL_Surface*)
{
    const bool fails = ++locks <= number_after("lockfail=");
    note("SDL_LockSurface%s%s", fails ? " fails" : "", after_quit());
    return fails ? -1 : 0;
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

// An event arrives: the filter sees it, then it is queued if there is room.
void arrive(Uint8 type)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    if (filter != nullptr && filter(&event) == 0)
        return;
    if (queue.size() < queue_places)
        queue.push_back(type);
}

int SDL_PollEvent(SDL_Event* event)
{
    static const std::vector<std::string> arrivals = events();
    static std::size_t next = 0;
    const struct { const char* name; Uint8 type; } types[] = {
        {"motion", SDL_MOUSEMOTION}, {"key", SDL_KEYDOWN}, {"active", SDL_ACTIVEEVENT},
        {"expose", SDL_VIDEOEXPOSE}, {"quit", SDL_QUIT},
    };
    if (next == 0) {
        const int burst = number_after("burst=");
        for (int i = 0; i < burst; ++i)
            arrive(SDL_MOUSEMOTION);
        if (burst > 0)
            arrive(SDL_QUIT);
    }
    if (next < arrivals.size())
        for (const auto& t : types)
            if (arrivals[next] == t.name)
                arrive(t.type);
    ++next;

    std::string name = "none";
    if (!queue.empty()) {
        for (const auto& t : types)
            if (queue.front() == t.type)
                name = t.name;
        std::memset(event, 0, sizeof *event);
        event->type = queue.front();
        queue.pop_front();
    }
    note("SDL_PollEvent %s%s", name.c_str(), after_quit());
    return name == "none" ? 0 : 1;  // nothing pending: the record keeps what it held
}

int SDL_PeepEvents(SDL_Event* out, int count, SDL_eventaction action, Uint32 mask)
{
    int found = 0;
    for (Uint8 type : queue)
        if (found < count && (SDL_EVENTMASK(type) & mask) != 0)
            out[found++].type = type;
    note("SDL_PeepEvents %s %#x: %d%s", action == SDL_PEEKEVENT ? "peek" : "OTHER", unsigned(mask), found,
         after_quit());
    return found;
}

void SDL_Delay(Uint32 ms) { note("SDL_Delay %u", unsigned(ms)); }
