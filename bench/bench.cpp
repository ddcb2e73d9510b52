// Run-slice, as the demo draws (draw_line) and through the library
// (runslice_line, the caller mapping the colour once a line as SDL_gfx
// does inside lineColor), against per-pixel Bresenham, SDL_gfx, SDL2_gfx,
// AGG, cairo and SDL2's software renderer (bench/peers.h), and two floors
// of what the drawer cannot avoid: its stores and its colour lookups, and
// its own runs worked out beforehand, each looked up once and stored in a
// plain loop.
//
// Every pass of a benchmark draws its workload with each of them, in turn, on
// the same 32-bit surface, timing each; the benchmark's own time is the
// project's, and the counters give each one's time a pixel and the ratios, so
// every ratio comes from one run on one warm surface. Each one draws twice
// and only its second pass is timed: otherwise whoever comes second finds
// the lines' memory in the cache where the first one brought it.
#include "app/fans.h"
#include "bench/bresenham.h"
#include "bench/lines.h"
#include "bench/peers.h"
#include "raster/line.h"
#include "raster/runslice.h"

#include <SDL_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The pixels a drawer leaves other than the exact lines' (the project's
// drawer's, which the tests hold to the exact reference): written where they
// are not, or not written where they are, all the workload's lines drawn
// once on a cleared surface.
template <typename Draw>
long differing_pixels(SDL_Surface* s, const std::vector<Uint32>& exact, Draw&& draw)
{
    std::memset(s->pixels, 0, std::size_t(s->pitch) * std::size_t(s->h));
    draw();
    const Uint32* p = static_cast<const Uint32*>(s->pixels);
    long differ = 0;
    for (std::size_t i = 0; i < exact.size(); ++i)
        differ += (p[i] != 0) != (exact[i] != 0);
    return differ;
}

void run(benchmark::State& state, const Workload& w, bool as_the_demo)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w.w, w.h, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0);
    screen = s;
    const RgbColor c = {255, 128, 0};
    const Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
    CairoPeer* cairo = cairo_open(s);
    Sdl2Peer* sdl2 = sdl2_open(s, w.lines);
    const auto bresenham_all = [&] {
        for (const Line& l : w.lines)
            bresenham_line(s, l.x0, l.y0, l.x1, l.y1, value);
    };
    const auto gfx_all = [&] {
        for (const Line& l : w.lines)
            lineRGBA(s, Sint16(l.x0), Sint16(l.y0), Sint16(l.x1), Sint16(l.y1), c.r, c.g, c.b, 255);
    };
    const auto agg_all = [&] { agg_lines(s, w.lines, c.r, c.g, c.b); };
    const auto cairo_all = [&] { cairo_lines(cairo, w.lines, c.r, c.g, c.b); };
    const auto sdl2_all = [&] { sdl2_lines(sdl2, c.r, c.g, c.b); };
    const auto sdl2_gfx_all = [&] { sdl2_gfx_lines(sdl2, c.r, c.g, c.b); };
    const auto library_all = [&] {
        for (const Line& l : w.lines)
            runslice_line(s, l.x0, l.y0, l.x1, l.y1, SDL_MapRGB(s->format, c.r, c.g, c.b));
    };

    std::memset(s->pixels, 0, std::size_t(s->pitch) * std::size_t(s->h));
    draw_all(w, c);
    const std::vector<Uint32> exact(static_cast<Uint32*>(s->pixels),
                                    static_cast<Uint32*>(s->pixels) + std::size_t(s->pitch / 4) * std::size_t(s->h));
    state.counters["bres_off_px"] = double(differing_pixels(s, exact, bresenham_all));
    state.counters["gfx_off_px"] = double(differing_pixels(s, exact, gfx_all));
    state.counters["agg_off_px"] = double(differing_pixels(s, exact, agg_all));
    state.counters["cairo_off_px"] = double(differing_pixels(s, exact, cairo_all));
    if (sdl2 != nullptr) {
        state.counters["sdl2_off_px"] = double(differing_pixels(s, exact, sdl2_all));
        state.counters["sdl2_gfx_off_px"] = double(differing_pixels(s, exact, sdl2_gfx_all));
    }
    if (differing_pixels(s, exact, library_all) != 0) {
        std::fprintf(stderr, "%s: the library drew other pixels than draw_line\n", w.name.c_str());
        std::exit(1);
    }

    const std::vector<Run> runs = runs_of(w, s->pitch / 4);
    long run_pixels = 0;
    for (const Run& r : runs)
        run_pixels += r.count;
    if (long(runs.size()) != w.lookups || run_pixels != w.pixels ||
        differing_pixels(s, exact, [&] { run_floor(s, runs, c); }) != 0) {
        std::fprintf(stderr, "%s: the precomputed runs are not the drawer's\n", w.name.c_str());
        std::exit(1);  // a check of the benchmark's own, as the fan frame's in main
    }
    double project = 0, library = 0, bresenham = 0, gfx = 0, sdl2_gfx = 0, agg = 0, cairo_time = 0, sdl2_time = 0,
           stores = 0, maps = 0, runs_time = 0;

    for (auto _ : state) {
        const double t = second_pass_seconds([&] {
            if (as_the_demo)
                draw_fans();
            else
                draw_all(w, c);
        });
        project += t;
        library += second_pass_seconds(library_all);
        bresenham += second_pass_seconds(bresenham_all);
        gfx += second_pass_seconds(gfx_all);
        agg += second_pass_seconds(agg_all);
        cairo_time += second_pass_seconds(cairo_all);
        if (sdl2 != nullptr) {
            sdl2_time += second_pass_seconds(sdl2_all);
            sdl2_gfx += second_pass_seconds(sdl2_gfx_all);
        }
        stores += second_pass_seconds([&] { store_floor(s, w.pixels, value); });
        maps += second_pass_seconds([&] { lookups(s, w.lookups, c); });
        runs_time += second_pass_seconds([&] { run_floor(s, runs, c); });
        state.SetIterationTime(t);
    }

    const double per_pixel = 1e9 / double(state.iterations()) / double(w.pixels);
    state.counters["px"] = double(w.pixels);
    state.counters["ns_px"] = project * per_pixel;
    state.counters["bres_ns_px"] = bresenham * per_pixel;
    state.counters["gfx_ns_px"] = gfx * per_pixel;
    state.counters["store_ns_px"] = stores * per_pixel;
    state.counters["lookup_ns_px"] = maps * per_pixel;
    state.counters["agg_ns_px"] = agg * per_pixel;
    state.counters["cairo_ns_px"] = cairo_time * per_pixel;
    state.counters["x_bres"] = bresenham / project;  // how many times faster than each
    state.counters["x_gfx"] = gfx / project;
    state.counters["x_agg"] = agg / project;
    state.counters["x_cairo"] = cairo_time / project;
    // The library beside the drawers a C programmer would otherwise call:
    // their times over its time, and its time over the faster of SDL_gfx
    // and per-pixel Bresenham.
    state.counters["lib_ns_px"] = library * per_pixel;
    state.counters["gfx_over_lib"] = gfx / library;
    state.counters["lib_of_best"] = library / std::min(gfx, bresenham);
    if (sdl2 != nullptr) {
        state.counters["sdl2_ns_px"] = sdl2_time * per_pixel;
        state.counters["x_sdl2"] = sdl2_time / project;
        state.counters["gfx2_ns_px"] = sdl2_gfx * per_pixel;
        state.counters["gfx2_over_lib"] = sdl2_gfx / library;
        sdl2_close(sdl2);
    }
    cairo_close(cairo);
    state.counters["of_floor"] = project / (stores + maps);  // 1 = nothing beyond the floor
    state.counters["runs_ns_px"] = runs_time * per_pixel;
    state.counters["of_runs"] = project / runs_time;  // over the same runs precomputed
    SDL_FreeSurface(s);
    screen = nullptr;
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
    state.counters["ns_px"] = with_clipping * per_pixel;
    state.counters["unclipped_ns_px"] = without * per_pixel;
    state.counters["of_unclipped"] = with_clipping / without;
    SDL_FreeSurface(s);
    screen = nullptr;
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
    // (2560 bytes: a column's pixels fall in 8 sets of a 64-set first-level
    // cache) and at 4096 bytes (all in one set); 1280 rows hold the longest.
    for (const int width : {640, 1024}) {
        const std::string pitch = "/pitch_" + std::to_string(4 * width);
        for (const auto& sh : shapes)
            if (sh.major + 1 >= 8 * (sh.minor + 1))
                families.push_back(family(std::string("tall/") + sh.name + pitch, sh.major, sh.minor, false, width));
        families.push_back(family("vertical" + pitch, 1199, 0, false, width));
        families.push_back(family("diagonal" + pitch, 600, 600, true, width));
    }
    // Columns of 49 on small surfaces whose pitch is a multiple of 1024
    // bytes, where every run takes the slower pace: one the second-level
    // cache can hold (256 x 256), and one of 129 rows at 4096 bytes, whose
    // columns still fall in a single first-level set.
    families.push_back(family("tall/slice_49/pitch_1024/rows_256", 97, 1, false, 256, 256));
    families.push_back(family("tall/slice_49/pitch_4096/rows_129", 97, 1, false, 1024, 129));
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
