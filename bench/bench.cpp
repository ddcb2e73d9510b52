// Run-slice, as the demo draws (draw_line) and through the library
// (runslice_line, the caller mapping the colour once a line as SDL_gfx
// does inside lineColor), against per-pixel Bresenham, SDL_gfx, SDL2_gfx,
// AGG, cairo and SDL2's software renderer (bench/peers.h), and two floors
// of what the drawer cannot avoid: its stores and its colour lookups, and
// its own runs worked out beforehand, each looked up once and stored in a
// plain loop.
//
// Every pass of a benchmark (a round) draws its workload with each of them,
// in turn, on the same 32-bit surface, timing each; the counters are each
// one's time a pixel in that round, so every ratio can be taken between
// drawers timed side by side. Each one draws twice and only its second pass
// is timed: otherwise whoever comes second finds the lines' memory in the
// cache where the first one brought it.
//
// `runslice_bench --instructions [TEXT]` draws every workload (or those
// whose names hold TEXT) once more with each drawer of the instruction
// table under callgrind, and has callgrind dump the count of each such pass
// alone (scripts/bench.sh --docs reads them).
#include "app/fans.h"
#include "bench/bresenham.h"
#include "bench/lines.h"
#include "bench/peers.h"
#include "raster/line.h"
#include "raster/runslice.h"

#include <SDL_gfxPrimitives.h>
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point& mark)
{
    const Clock::time_point now = Clock::now();
    const double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
}

// The time of the second of two runs of `draw`.
template <typename Draw>
double second_pass_seconds(Draw&& draw)
{
    draw();
    benchmark::ClobberMemory();
    Clock::time_point mark = Clock::now();
    draw();
    benchmark::ClobberMemory();
    return seconds_since(mark);
}

// Every line of w with draw_line.
void draw_all(const Workload& w, RgbColor colour)
{
    for (const Line& l : w.lines)
        draw_line(l.x0, l.y0, l.x1, l.y1, colour);
}

// The same number of 32-bit stores as the workload's pixels, in a plain loop
// over the surface's memory: the least any drawer of these pixels must do.
void store_floor(SDL_Surface* s, long n, Uint32 value)
{
    Uint32* p = static_cast<Uint32*>(s->pixels);
    const long size = long(s->h) * (s->pitch / 4);
    while (n > 0) {
        const long chunk = n < size ? n : size;
        for (long i = 0; i < chunk; ++i)
            p[i] = value;
        n -= chunk;
    }
}

// The drawer's own runs, worked out beforehand: one SDL_MapRGB call and a
// plain loop of stores each. What the drawer does beyond this is its walk.
void run_floor(SDL_Surface* s, const std::vector<Run>& runs, RgbColor c)
{
    Uint32* const pixels = static_cast<Uint32*>(s->pixels);
    for (const Run& r : runs) {
        const Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
        Uint32* p = pixels + r.offset;
        for (int i = 0; i < r.count; ++i, p += r.step)
            *p = value;
    }
}

// As many SDL_MapRGB calls as the drawer makes for the workload.
void lookups(SDL_Surface* s, long n, RgbColor c)
{
    for (long i = 0; i < n; ++i)
        benchmark::DoNotOptimize(SDL_MapRGB(s->format, c.r, c.g, c.b));
}

void clear(SDL_Surface* s)
{
    std::memset(s->pixels, 0, std::size_t(s->pitch) * std::size_t(s->h));
}

// The pixels a drawer leaves other than the exact lines' (the project's
// drawer's, which the tests hold to the exact reference): written where they
// are not, or not written where they are, all the workload's lines drawn
// once on a cleared surface.
long differing_pixels(SDL_Surface* s, const std::vector<Uint32>& exact, const std::function<void()>& draw)
{
    clear(s);
    draw();
    const Uint32* p = static_cast<const Uint32*>(s->pixels);
    long differ = 0;
    for (std::size_t i = 0; i < exact.size(); ++i)
        differ += (p[i] != 0) != (exact[i] != 0);
    return differ;
}

// One drawer of a workload: its counter's name, and one pass of it.
// `peer`: it draws lines of its own, whose pixels are compared with the
// project's; otherwise it is the project's drawer or one of the floors.
// `timed`: else its instructions alone are counted.
struct Drawer {
    const char* key;
    std::function<void()> draw;
    bool peer, timed = true;
};

// A workload's surface and everything drawn on it. Opening it checks that
// the library and the precomputed runs give draw_line's pixels exactly, and
// counts each peer's pixels off them.
struct Bench {
    SDL_Surface* s = nullptr;
    CairoPeer* cairo = nullptr;
    Sdl2Peer* sdl2 = nullptr;
    std::vector<Run> runs;
    std::vector<Drawer> drawers;
    std::vector<std::pair<std::string, long>> off;  // a peer's key, its pixels off

    Bench(const Workload& w, bool as_the_demo, bool with_sdl2)
    {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w.w, w.h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        screen = s;
        const RgbColor c = {255, 128, 0};
        const Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
        cairo = cairo_open(s);
        if (with_sdl2)
            sdl2 = sdl2_open(s, w.lines);
        runs = runs_of(w, s->pitch / 4);
        SDL_Surface* const surface = s;
        const Workload* const work = &w;
        drawers = {
            {"draw_line", [work, c, as_the_demo] { as_the_demo ? draw_fans() : draw_all(*work, c); }, false},
            {"library",
             [surface, work, c] {
                 for (const Line& l : work->lines)
                     runslice_line(surface, l.x0, l.y0, l.x1, l.y1, SDL_MapRGB(surface->format, c.r, c.g, c.b));
             },
             false},
            {"bresenham",
             [surface, work, value] {
                 for (const Line& l : work->lines)
                     bresenham_line(surface, l.x0, l.y0, l.x1, l.y1, value);
             },
             true},
            {"sdl_gfx",
             [surface, work, c] {
                 for (const Line& l : work->lines)
                     lineRGBA(surface, Sint16(l.x0), Sint16(l.y0), Sint16(l.x1), Sint16(l.y1), c.r, c.g, c.b, 255);
             },
             true},
            {"agg", [surface, work, c] { agg_lines(surface, work->lines, c.r, c.g, c.b); }, true},
            {"cairo", [this, work, c] { cairo_lines(cairo, work->lines, c.r, c.g, c.b); }, true},
        };
        if (sdl2 != nullptr) {
            drawers.push_back({"sdl2", [this, c] { sdl2_lines(sdl2, c.r, c.g, c.b); }, true});
            drawers.push_back({"sdl2_gfx", [this, c] { sdl2_gfx_lines(sdl2, c.r, c.g, c.b); }, true});
        }
        drawers.push_back({"stores", [surface, work, value] { store_floor(surface, work->pixels, value); }, false});
        drawers.push_back({"lookups", [surface, work, c] { lookups(surface, work->lookups, c); }, false});
        drawers.push_back({"runs", [this, c] { run_floor(s, runs, c); }, false});
        // The call alone: the pixel value mapped once for all the lines.
        drawers.push_back({"call",
                           [surface, work, value] {
                               for (const Line& l : work->lines)
                                   runslice_line(surface, l.x0, l.y0, l.x1, l.y1, value);
                           },
                           false, false});

        clear(s);
        draw_all(w, c);
        const std::vector<Uint32> exact(static_cast<Uint32*>(s->pixels),
                                        static_cast<Uint32*>(s->pixels) + std::size_t(s->pitch / 4) * std::size_t(s->h));
        for (const Drawer& d : drawers)
            if (d.peer)
                off.emplace_back(d.key, differing_pixels(s, exact, d.draw));
        if (differing_pixels(s, exact, drawers[1].draw) != 0) {
            std::fprintf(stderr, "%s: the library drew other pixels than draw_line\n", w.name.c_str());
            std::exit(1);
        }
        long run_pixels = 0;
        for (const Run& r : runs)
            run_pixels += r.count;
        if (long(runs.size()) != w.lookups || run_pixels != w.pixels ||
            differing_pixels(s, exact, [this, c] { run_floor(s, runs, c); }) != 0) {
            std::fprintf(stderr, "%s: the precomputed runs are not the drawer's\n", w.name.c_str());
            std::exit(1);  // a check of the benchmark's own, as the fan frame's in main
        }
    }

    ~Bench()
    {
        if (sdl2 != nullptr)
            sdl2_close(sdl2);
        cairo_close(cairo);
        SDL_FreeSurface(s);
        screen = nullptr;
    }

    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
};

// Counters: each drawer's nanoseconds a pixel (its key), each peer's pixels
// off the exact lines (key_off), and the workload's pixels, lines and
// lookups.
void run(benchmark::State& state, const Workload& w, bool as_the_demo)
{
    Bench b(w, as_the_demo, true);
    std::vector<double> seconds(b.drawers.size(), 0.0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < b.drawers.size(); ++i)
            if (b.drawers[i].timed)
                seconds[i] += second_pass_seconds(b.drawers[i].draw);
        state.SetIterationTime(seconds[0]);
    }
    const double per_pixel = 1e9 / double(state.iterations()) / double(w.pixels);
    for (std::size_t i = 0; i < b.drawers.size(); ++i)
        if (b.drawers[i].timed)
            state.counters[b.drawers[i].key] = seconds[i] * per_pixel;
    for (const auto& [key, pixels] : b.off)
        state.counters[key + "_off"] = double(pixels);
    state.counters["px"] = double(w.pixels);
    state.counters["lines"] = double(w.lines.size());
    state.counters["maps"] = double(w.lookups);
}

// The library's call on a 16-bit (5-6-5) surface against SDL_gfx's
// lineColor on the same surface, its caller mapping the colour once a line
// as lineColor does inside: their nanoseconds a pixel, SDL_gfx's pixels off
// the exact lines, and the library's checked to be draw_line's (on a 32-bit
// surface) exactly.
void run_16_bit(benchmark::State& state, const Workload& w)
{
    const RgbColor c = {255, 128, 0};
    const Uint32 rgba = 0xFF8000FF;
    SDL_Surface* exact_surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w.w, w.h, 32, 0x00FF0000, 0x0000FF00,
                                                      0x000000FF, 0);
    screen = exact_surface;
    clear(exact_surface);
    draw_all(w, c);
    std::vector<bool> exact(std::size_t(w.w) * std::size_t(w.h));
    for (int y = 0; y < w.h; ++y)
        for (int x = 0; x < w.w; ++x)
            exact[std::size_t(y) * std::size_t(w.w) + std::size_t(x)] =
                static_cast<const Uint32*>(exact_surface->pixels)[y * exact_surface->pitch / 4 + x] != 0;
    screen = nullptr;
    SDL_FreeSurface(exact_surface);

    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w.w, w.h, 16, 0xF800, 0x07E0, 0x001F, 0);
    const auto library = [&] {
        for (const Line& l : w.lines)
            runslice_line(s, l.x0, l.y0, l.x1, l.y1, SDL_MapRGB(s->format, c.r, c.g, c.b));
    };
    const auto gfx = [&] {
        for (const Line& l : w.lines)
            lineColor(s, Sint16(l.x0), Sint16(l.y0), Sint16(l.x1), Sint16(l.y1), rgba);
    };
    const auto off = [&](const std::function<void()>& draw) {
        clear(s);
        draw();
        long differ = 0;
        for (int y = 0; y < w.h; ++y)
            for (int x = 0; x < w.w; ++x)
                differ += (static_cast<const Uint16*>(s->pixels)[y * s->pitch / 2 + x] != 0) !=
                          exact[std::size_t(y) * std::size_t(w.w) + std::size_t(x)];
        return differ;
    };
    if (off(library) != 0) {
        std::fprintf(stderr, "%s: the library drew other pixels on 16 bits than draw_line on 32\n", w.name.c_str());
        std::exit(1);
    }
    state.counters["sdl_gfx_off"] = double(off(gfx));
    double library_seconds = 0, gfx_seconds = 0;
    for (auto _ : state) {
        const double t = second_pass_seconds(library);
        library_seconds += t;
        gfx_seconds += second_pass_seconds(gfx);
        state.SetIterationTime(t);
    }
    const double per_pixel = 1e9 / double(state.iterations()) / double(w.pixels);
    state.counters["library"] = library_seconds * per_pixel;
    state.counters["sdl_gfx"] = gfx_seconds * per_pixel;
    state.counters["px"] = double(w.pixels);
    SDL_FreeSurface(s);
}

// Lines clipped at both ends against the same number of lines drawn on the
// surface with the same slope and as many pixels as are visible of each:
// what clipping costs per visible pixel.
void run_clipped(benchmark::State& state, const Workload& clipped, const Workload& unclipped)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, clipped.w, clipped.h, 32, 0x00FF0000,
                                          0x0000FF00, 0x000000FF, 0);
    screen = s;
    const RgbColor c = {255, 128, 0};
    double with_clipping = 0, without = 0;
    for (auto _ : state) {
        const double t = second_pass_seconds([&] { draw_all(clipped, c); });
        with_clipping += t;
        without += second_pass_seconds([&] { draw_all(unclipped, c); });
        state.SetIterationTime(t);
    }
    const double per_pixel = 1e9 / double(state.iterations()) / double(clipped.pixels);
    state.counters["px"] = double(clipped.pixels);
    state.counters["clipped"] = with_clipping * per_pixel;
    state.counters["unclipped"] = without * per_pixel;
    SDL_FreeSurface(s);
    screen = nullptr;
}

// Under callgrind (--collect-atstart=no): each instruction drawer's second
// pass of each workload, counted alone, its dump named "workload key";
// on standard output a line for each workload: its name, pixels and lines.
// Cairo and SDL2 are left out: they are not yardsticks, and SDL2's module
// needs RTLD_DEEPBIND.
int count_instructions(const std::vector<const Workload*>& workloads)
{
#if defined(BENCH_CALLGRIND)
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "--instructions: run it under valgrind --tool=callgrind --collect-atstart=no\n");
        return 2;
    }
    for (const Workload* w : workloads) {
        std::printf("%s %ld %zu\n", w->name.c_str(), w->pixels, w->lines.size());
        Bench b(*w, w->name == "fan_frame", false);
        for (const Drawer& d : b.drawers) {
            const std::string key = d.key;
            if (key != "draw_line" && key != "library" && key != "call" && key != "bresenham" && key != "sdl_gfx" &&
                key != "agg")
                continue;
            d.draw();  // resolves the calls' symbols, which costs instructions once
            CALLGRIND_TOGGLE_COLLECT;
            d.draw();
            CALLGRIND_TOGGLE_COLLECT;
            const std::string dump = w->name + " " + key;
            CALLGRIND_DUMP_STATS_AT(dump.c_str());
        }
    }
    return 0;
#else
    (void)workloads;
    std::fprintf(stderr, "--instructions: built without valgrind's callgrind.h\n");
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    static const Workload frame = fan_frame();
    if (frame.lines.size() != 4160 || frame.pixels != 543364) {
        std::fprintf(stderr, "fan frame workload is off: %zu lines, %ld pixels\n", frame.lines.size(),
                     frame.pixels);
        return 1;
    }
    benchmark::RegisterBenchmark("fan_frame", [](benchmark::State& s) { run(s, frame, true); })
        ->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("bits_16/fan_frame", [](benchmark::State& s) { run_16_bit(s, frame); })
        ->UseManualTime()->Unit(benchmark::kMicrosecond);

    // (major, minor): mean slice length (major + 1) / (minor + 1).
    static const struct { const char* name; int major, minor; } shapes[] = {
        {"slice_1.5", 149, 99}, {"slice_2", 199, 99},  {"slice_4", 399, 99},  {"slice_8", 799, 99},
        {"slice_16", 799, 49},  {"slice_64", 959, 14}, {"slice_600", 1199, 1},
    };
    static std::vector<Workload> families;
    for (const auto& sh : shapes) {
        families.push_back(family(std::string("wide/") + sh.name, sh.major, sh.minor, true));
        families.push_back(family(std::string("tall/") + sh.name, sh.major, sh.minor, false));
    }
    families.push_back(family("horizontal", 1199, 0, true));
    families.push_back(family("vertical", 1199, 0, false));
    families.push_back(family("diagonal", 1000, 1000, true));
    // Tall lines, whose stores go down columns, also at the demo's pitch
    // (2560 bytes) and at 4096 bytes, where a column's pixels fall in fewer
    // sets of the first-level cache (docs/performance.md); 1280 rows hold
    // the longest. Short slices at the demo's pitch, both ways.
    for (const int width : {640, 1024}) {
        const std::string pitch = "/pitch_" + std::to_string(4 * width);
        for (const auto& sh : shapes)
            if (sh.major + 1 >= 4 * (sh.minor + 1))
                families.push_back(family(std::string("tall/") + sh.name + pitch, sh.major, sh.minor, false, width));
        families.push_back(family("vertical" + pitch, 1199, 0, false, width));
        families.push_back(family("diagonal" + pitch, 600, 600, true, width));
    }
    for (const auto& sh : shapes)
        if (sh.major + 1 < 4 * (sh.minor + 1)) {
            families.push_back(family(std::string("wide/") + sh.name + "/pitch_2560", sh.major, sh.minor, true, 640));
            families.push_back(family(std::string("tall/") + sh.name + "/pitch_2560", sh.major, sh.minor, false, 640));
        }
    // Columns of 49 on small surfaces whose pitch is a multiple of 1024
    // bytes: one the second-level cache can hold (256 x 256), and one of 129
    // rows at 4096 bytes, whose columns fall in a single first-level set.
    families.push_back(family("tall/slice_49/pitch_1024/rows_256", 97, 1, false, 256, 256));
    families.push_back(family("tall/slice_49/pitch_4096/rows_129", 97, 1, false, 1024, 129));

    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--instructions") == 0) {
        // And what a call costs: lines of one pixel, and of three, the
        // shortest that take the slice walk.
        static const Workload dots = short_lines("calls/one_pixel", 0, 0);
        static const Workload threes = short_lines("calls/sloped_3", 2, 1);
        std::vector<const Workload*> all = {&frame};
        for (const Workload& w : families)
            all.push_back(&w);
        all.push_back(&dots);
        all.push_back(&threes);
        if (argc == 3)  // only the workloads whose names hold this text
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [&](const Workload* w) { return w->name.find(argv[2]) == std::string::npos; }),
                      all.end());
        return count_instructions(all);
    }

    for (const Workload& w : families)
        benchmark::RegisterBenchmark(w.name.c_str(), [&w](benchmark::State& s) { run(s, w, false); })
            ->UseManualTime()->Unit(benchmark::kMicrosecond);

    static const struct { const char* name; int major, minor; bool x_major; } cut[] = {
        {"clipped/wide/slice_4", 399, 99, true}, {"clipped/wide/slice_64", 959, 14, true},
        {"clipped/tall/slice_4", 399, 99, false},
    };
    static std::vector<std::pair<Workload, Workload>> clipped;
    for (const auto& c : cut)
        clipped.push_back(clipped_family(c.name, c.major, c.minor, c.x_major));
    for (const auto& pair : clipped)
        benchmark::RegisterBenchmark(pair.first.name.c_str(),
                                     [&pair](benchmark::State& s) { run_clipped(s, pair.first, pair.second); })
            ->UseManualTime()->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
