// The slice explorer's drawing: one line through the real drawer, built with
// its run trace, on a 40 x 25 surface in memory, reported as JSON.
#include "raster/line.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int grid_w = 40, grid_h = 25, pitch = 4 * grid_w;
Uint32 pixels[grid_h][grid_w];
SDL_PixelFormat format;  // the browser's SDL maps colours without reading it
SDL_Surface grid;

// The runs of the line being drawn, in drawing order, each with the
// accumulator's value that decided its length, if it is a whole slice.
struct Run {
    int x, y, step_x, step_y, count;
    bool decided;
    std::int64_t decision;
};
Run runs[2 * (grid_w + grid_h)];
int run_count = 0;
bool decision_pending = false;
std::int64_t pending_decision = 0;

char json[16384];
int length = 0;

void out(const char* format_text, long long a = 0, long long b = 0, long long c = 0)
{
    if (length < int(sizeof json))
        length += std::snprintf(json + length, sizeof json - std::size_t(length), format_text, a, b, c);
}

}  // namespace

void raster_trace_decision(std::int64_t accumulator)
{
    decision_pending = true;
    pending_decision = accumulator;
}

void raster_trace_run(std::ptrdiff_t at, std::ptrdiff_t step, int count, Uint32)
{
    // A step is one pixel along x (4 bytes either way), one row, or both.
    const int step_y = step > 4 ? 1 : step < -4 ? -1 : 0;
    const int step_x = int(step - step_y * pitch) / 4;
    if (run_count < int(sizeof runs / sizeof runs[0]))
        runs[run_count++] = {int(at % pitch / 4), int(at / pitch), step_x, step_y, count, decision_pending,
                             pending_decision};
    decision_pending = false;
}

// Draws (x0, y0)-(x1, y1) on the empty grid and returns, as JSON:
//   dx, dy        the line's lengths along x and y, from its upper endpoint
//   q, r          the division of the longer by the shorter (null for a
//                 horizontal, vertical or diagonal line, which take no division)
//   cells         one character a cell, row by row: 1 where the drawer wrote
//   runs          [x, y, step x, step y, pixels, accumulator or null], in
//                 drawing order: the visible slices as the drawer stored them
//   ties          [x, y] of each drawn pixel whose ideal position lies exactly
//                 halfway between two: it went to the side of the lower endpoint
extern "C" const char* explore(int x0, int y0, int x1, int y1)
{
    grid.w = grid_w;
    grid.h = grid_h;
    grid.pitch = pitch;
    grid.pixels = pixels;
    grid.format = &format;
    screen = &grid;
    std::memset(pixels, 0, sizeof pixels);
    run_count = 0;
    decision_pending = false;
    draw_line(x0, y0, x1, y1, {255, 255, 255});

    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const long long dx = x1 < x0 ? (long long)x0 - x1 : (long long)x1 - x0, dy = (long long)y1 - y0;
    const long long major = dx > dy ? dx : dy, minor = dx > dy ? dy : dx;
    const bool sloped = minor > 0 && minor < major;
    length = 0;
    out("{\"dx\":%lld,\"dy\":%lld,", dx, dy);
    if (sloped)
        out("\"q\":%lld,\"r\":%lld,", major / minor, major % minor);
    else
        out("\"q\":null,\"r\":null,");
    out("\"cells\":\"");
    for (int y = 0; y < grid_h; ++y)
        for (int x = 0; x < grid_w; ++x)
            out(pixels[y][x] != 0 ? "1" : "0");
    out("\",\"runs\":[");
    for (int i = 0; i < run_count; ++i) {
        const Run& r = runs[i];
        out(i == 0 ? "[%lld,%lld," : ",[%lld,%lld,", r.x, r.y);
        out("%lld,%lld,%lld,", r.step_x, r.step_y, r.count);
        out(r.decided ? "%lld]" : "null]", r.decision);
    }
    // A drawn pixel u steps along the major axis from the upper endpoint is
    // a tie when u * minor / major is a whole number and a half: 2(um mod M)
    // = M. um stays below 2^64.
    out("],\"ties\":[");
    bool first = true;
    for (int i = 0; i < run_count; ++i)
        for (int k = 0; k < runs[i].count; ++k) {
            const int x = runs[i].x + k * runs[i].step_x, y = runs[i].y + k * runs[i].step_y;
            const long long u = dx > dy ? (x > x0 ? (long long)x - x0 : (long long)x0 - x) : (long long)y - y0;
            const std::uint64_t rest = sloped ? std::uint64_t(u) * std::uint64_t(minor) % std::uint64_t(major) : 1;
            if (sloped && 2 * rest == std::uint64_t(major)) {
                out(first ? "[%lld,%lld]" : ",[%lld,%lld]", x, y);
                first = false;
            }
        }
    out("]}");
    return json;
}
