// The slice explorer's drawing: one line through the real drawer, built with
// its run trace, on a surface of grid_w x grid_h pixels in memory, reported
// as JSON.
#include "raster/line.h"
#include "raster/trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The demo window's shape, 16 times smaller: the grid, in this one place.
// The explorer and the figures draw on all of it (explore) and take its
// size from the report; explore_on cuts it for a caller that wants less.
constexpr int grid_w = 40, grid_h = 25, pitch = 4 * grid_w;
Uint32 pixels[grid_h][grid_w];
SDL_PixelFormat grid_format;  // 0xAARRGGBB, mapped by map_rgb.cpp
SDL_Surface grid;

// A line has at most one pixel a step along its major axis, so at most
// grid_w visible pixels, and every run writes at least one of them.
constexpr int max_pixels = grid_w > grid_h ? grid_w : grid_h;

// The longest report: the fixed text with every number at its widest (an
// int64 is 20 characters), a character a cell, each run's six numbers and
// each pixel a tie.
constexpr int number = 20;
constexpr std::size_t json_size = 600 + 16 * number + grid_w * grid_h + max_pixels * (6 * number + 8) +
                                  max_pixels * (2 * number + 4);
char json[json_size];
std::size_t length = 0;

// A report that does not fit is a fault of the bound above: stop loudly
// rather than hand the page a cut one.
void out(const char* text, long long a = 0, long long b = 0, long long c = 0)
{
    const int n = std::snprintf(json + length, json_size - length, text, a, b, c);
    if (n < 0 || std::size_t(n) >= json_size - length)
        std::abort();
    length += std::size_t(n);
}

}  // namespace

// Draws (x0, y0)-(x1, y1) on the cleared grid, cut to its first w columns and
// h rows (each at least 1, at most the whole grid), and returns, as JSON:
//   width, height  the grid's size in pixels
//   cells     one character a cell, row by row: 1 where the drawer wrote
//   runs      [x, y, step x, step y, pixels, accumulator or null], in
//             drawing order: every run of stores, with the accumulator that
//             decided a whole slice's length
//   division  null when the drawer did not divide (a straight line, or one
//             that misses the grid), else its major and minor lengths, x_major
//             (slices along rows), q, r and the accumulator's start E(0)
//   walk      what the slice walk was handed: the first slice's pixels, the
//             whole slices after it, the last slice's pixels (0: none), the
//             accumulator it starts from, and its gain 2r and loss 2m
//   entry     null unless the line enters the grid part-way: its first
//             visible step along the major axis and the slice it lies in
//   ties      [x, y] of each drawn pixel whose ideal position lies exactly
//             halfway between two: the explorer's own check, worked out here
//             from the endpoints, not by the drawer
extern "C" const char* explore_on(int w, int h, int x0, int y0, int x1, int y1)
{
    grid.w = w < 1 ? 1 : w > grid_w ? grid_w : w;
    grid.h = h < 1 ? 1 : h > grid_h ? grid_h : h;
    grid.pitch = pitch;
    grid.pixels = pixels;
    grid_format.BitsPerPixel = 32;
    grid_format.BytesPerPixel = 4;
    grid_format.Rmask = 0x00FF0000;
    grid_format.Gmask = 0x0000FF00;
    grid_format.Bmask = 0x000000FF;
    grid_format.Amask = 0xFF000000;
    grid.format = &grid_format;
    screen = &grid;
    std::memset(pixels, 0, sizeof pixels);
    begin_traced_line();
    draw_line(x0, y0, x1, y1, {255, 255, 255});
    const TracedLine& t = traced_line();
    const int run_count = int(t.runs.size());
    if (run_count > max_pixels)  // the report's bound below would not hold
        std::abort();

    length = 0;
    out("{\"width\":%lld,\"height\":%lld,\"cells\":\"", grid.w, grid.h);
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x)
            out(pixels[y][x] != 0 ? "1" : "0");
    out("\",\"runs\":[");
    for (int i = 0; i < run_count; ++i) {
        const TracedRun& r = t.runs[i];
        out(i == 0 ? "[%lld,%lld," : ",[%lld,%lld,", r.x, r.y);
        out("%lld,%lld,%lld,", r.step_x, r.step_y, r.count);
        out(r.decided ? "%lld]" : "null]", r.accumulator);
    }
    out("],\"division\":");
    if (t.divided) {
        out("{\"major\":%lld,\"minor\":%lld,\"x_major\":", t.major, t.minor);
        out(t.slices.x_major ? "true," : "false,");
        out("\"q\":%lld,\"r\":%lld,\"start\":%lld}", t.q, t.r, t.start);
    } else {
        out("null");
    }
    out(",\"walk\":");
    if (t.walked) {
        const Slices& s = t.slices;
        out("{\"first\":%lld,\"whole\":%lld,\"last\":%lld,", s.first, s.whole, s.last);
        out("\"accumulator\":%lld,\"gain\":%lld,\"loss\":%lld}", s.accumulator, s.gain, s.loss);
    } else {
        out("null");
    }
    if (t.entered)
        out(",\"entry\":{\"step\":%lld,\"slice\":%lld}", t.entry_step, t.entry_slice);
    else
        out(",\"entry\":null");

    // A drawn pixel u steps along the major axis from the upper endpoint is
    // a tie when u * minor / major is a whole number and a half: 2(um mod M)
    // = M. um stays below 2^64.
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const long long dx = x1 < x0 ? (long long)x0 - x1 : (long long)x1 - x0, dy = (long long)y1 - y0;
    const long long major = dx > dy ? dx : dy, minor = dx > dy ? dy : dx;
    const bool sloped = minor > 0 && minor < major;
    out(",\"ties\":[");
    bool first = true;
    for (int y = 0; sloped && y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x) {
            if (pixels[y][x] == 0)
                continue;
            const long long u = dx > dy ? (x > x0 ? (long long)x - x0 : (long long)x0 - x) : (long long)y - y0;
            const std::uint64_t rest = std::uint64_t(u) * std::uint64_t(minor) % std::uint64_t(major);
            if (2 * rest == std::uint64_t(major)) {
                out(first ? "[%lld,%lld]" : ",[%lld,%lld]", x, y);
                first = false;
            }
        }
    out("]}");
    return json;
}

// The same on the whole grid.
extern "C" const char* explore(int x0, int y0, int x1, int y1)
{
    return explore_on(grid_w, grid_h, x0, y0, x1, y1);
}
