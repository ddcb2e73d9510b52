// Preloaded into the demo (LD_PRELOAD) to measure it as it runs: frames per
// second, CPU use, and where a frame's time goes, from the SDL calls the
// frame loop makes. Prints one report to standard error at exit. With
// RUNSLICE_FRAME_COUNT naming a file, it also keeps there the number of
// frames shown so far, for a test to wait on.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Totals {
    Clock::time_point first, last;  // first and last SDL_UpdateRect
    long frames = 0;
    double update = 0, fill = 0, delay = 0;  // seconds inside each call
    std::clock_t cpu_first = 0, cpu_last = 0;  // the whole process's CPU time
    std::thread::id loop;  // SDL's own threads call SDL_Delay too
} totals;

bool in_loop() { return totals.frames > 1 && std::this_thread::get_id() == totals.loop; }

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Report {
    ~Report()
    {
        const Totals& t = totals;
        if (t.frames < 2)
            return;
        const double wall = seconds(t.last - t.first), per = 1000.0 / double(t.frames);
        const double cpu = double(t.cpu_last - t.cpu_first) / CLOCKS_PER_SEC;
        std::fprintf(stderr,
                     "frames %ld in %.2f s: %.1f fps, CPU %.0f%%; per frame %.2f ms: update %.2f, "
                     "clear %.2f, pause %.2f, the rest (drawing, events) %.2f\n",
                     t.frames, wall, double(t.frames - 1) / wall, 100 * cpu / wall, wall * per,
                     t.update * per, t.fill * per, t.delay * per,
                     (wall - t.update - t.fill - t.delay) * per);
    }
} report;

}  // namespace

extern "C" void SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    static const auto call = real<void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32)>("SDL_UpdateRect");
    const Clock::time_point start = Clock::now();
    if (totals.frames++ == 0) {
        totals.loop = std::this_thread::get_id();
        totals.first = start;
        totals.cpu_first = std::clock();
    } else {
        totals.last = start;
        totals.cpu_last = std::clock();
    }
    call(s, x, y, w, h);
    if (totals.frames > 1)
        totals.update += seconds(Clock::now() - start);
    static const int count = [] {
        const char* path = std::getenv("RUNSLICE_FRAME_COUNT");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }();
    if (count >= 0) {  // a fixed width, so each count overwrites the last whole
        char text[24];
        const int n = std::snprintf(text, sizeof text, "%20ld\n", totals.frames);
        if (pwrite(count, text, std::size_t(n), 0) < 0)
            return;
    }
}

extern "C" int SDL_FillRect(SDL_Surface* s, SDL_Rect* r, Uint32 colour)
{
    static const auto call = real<int (*)(SDL_Surface*, SDL_Rect*, Uint32)>("SDL_FillRect");
    const Clock::time_point start = Clock::now();
    const int result = call(s, r, colour);
    if (in_loop())
        totals.fill += seconds(Clock::now() - start);
    return result;
}

extern "C" void SDL_Delay(Uint32 ms)
{
    static const auto call = real<void (*)(Uint32)>("SDL_Delay");
    const Clock::time_point start = Clock::now();
    call(ms);
    if (in_loop())
        totals.delay += seconds(Clock::now() - start);
}
