// Workload lines: the fan frame's endpoints and families by slice length.
#include "bench/lines.h"
#include "app/fans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

void count(Workload& w)
{
    w.pixels = w.lookups = 0;
    for (const Line& l : w.lines) {
        const int dx = std::abs(l.x1 - l.x0), dy = std::abs(l.y1 - l.y0);
        w.pixels += std::max(dx, dy) + 1;
        w.lookups += (dx == 0 || dy == 0 || dx == dy) ? 1 : std::min(dx, dy) + 1;
    }
}

}  // namespace

std::vector<Run> runs_of(const Workload& w, int row)
{
    std::vector<Run> runs;
    for (Line l : w.lines) {
        if (l.y1 < l.y0)
            l = {l.x1, l.y1, l.x0, l.y0};
        const int xstep = l.x1 < l.x0 ? -1 : 1;
        const long dx = std::abs(l.x1 - l.x0), dy = l.y1 - l.y0;
        const long at = long(l.y0) * row + l.x0;
        if (dx == 0 || dy == 0 || dx == dy) {  // one run
            const int step = dy == 0 ? xstep : dx == 0 ? row : row + xstep;
            runs.push_back({at, step, int(std::max(dx, dy) + 1)});
            continue;
        }
        // Step u along the major axis is at minor v(u) = floor((2um + M) / 2M),
        // ties to the lower endpoint; a slice is the steps of one v.
        const bool x_major = dx > dy;
        const long major = x_major ? dx : dy, minor = x_major ? dy : dx;
        long first = 0;
        for (long v = 0; v <= minor; ++v) {
            long last = first;
            while (last < major && (2 * (last + 1) * minor + major) / (2 * major) == v)
                ++last;
            const long x = l.x0 + xstep * (x_major ? first : v), y = l.y0 + (x_major ? v : first);
            runs.push_back({y * row + x, x_major ? xstep : row, int(last - first + 1)});
            first = last + 1;
        }
    }
    return runs;
}

Workload fan_frame()
{
    Workload w{"fan_frame", 640, 400, {}, 0, 0};
    for_each_frame_line([&w](int x0, int y0, int x1, int y1, RgbColor) {
        w.lines.push_back({x0, y0, x1, y1});
    });
    count(w);
    return w;
}

namespace {

// n lines of dx x dy steps at random places on a width x height surface,
// alternately rightward and leftward, drawn from either end.
Workload scattered(const std::string& name, int dx, int dy, int n, int width, int height, unsigned seed)
{
    Workload w{name, width, height, {}, 0, 0};
    std::mt19937 rng(seed);
    for (int i = 0; i < n; ++i) {
        const int x = int(rng() % unsigned(width - dx)), y = int(rng() % unsigned(height - dy));
        Line l = (i % 2 == 0) ? Line{x, y, x + dx, y + dy} : Line{x + dx, y, x, y + dy};
        if (i % 4 >= 2)
            l = {l.x1, l.y1, l.x0, l.y0};
        w.lines.push_back(l);
    }
    count(w);
    return w;
}

}  // namespace

Workload family(const std::string& name, int major, int minor, bool x_major, int width, int height)
{
    // About 200 000 pixels per pass, so every family costs about the same.
    const int n = std::max(16, 200000 / (major + 1));
    return scattered(name, x_major ? major : minor, x_major ? minor : major, n, width, height, 12345);
}

Workload short_lines(const std::string& name, int dx, int dy)
{
    return scattered(name, dx, dy, 20000, 1280, 1280, 777);
}

std::pair<Workload, Workload> clipped_family(const std::string& name, int major, int minor, bool x_major)
{
    const int size = 1280, far = 100000;
    Workload clipped{name, size, size, {}, 0, 0}, unclipped{name + " unclipped", size, size, {}, 0, 0};
    std::mt19937 rng(54321);
    // Where the line crosses the first column (or row), its minor coordinate
    // keeps a row's margin inside the surface all the way across.
    const int rise = int((long(size) * minor + major - 1) / major);
    const int n = std::max(16, 200000 / size);
    for (int i = 0; i < n; ++i) {
        const int start = 1 + int(rng() % unsigned(size - rise - 2));
        const int sign = i % 2 == 0 ? 1 : -1;  // rising and falling
        const int from = sign > 0 ? start : start + rise;
        // Through (0, from) with slope sign * minor / major, far out both ways.
        Line far_line{-far * major, from - sign * far * minor, (far + 1) * major, from + sign * (far + 1) * minor};
        // The visible pixels' first and last: columns 0 and size - 1.
        const int last = from + int(std::lround(double(sign) * (size - 1) * minor / major));
        Line near_line{0, from, size - 1, last};
        if (!x_major) {
            std::swap(far_line.x0, far_line.y0);
            std::swap(far_line.x1, far_line.y1);
            std::swap(near_line.x0, near_line.y0);
            std::swap(near_line.x1, near_line.y1);
        }
        if (i % 4 >= 2) {  // drawn from either end
            far_line = {far_line.x1, far_line.y1, far_line.x0, far_line.y0};
            near_line = {near_line.x1, near_line.y1, near_line.x0, near_line.y0};
        }
        clipped.lines.push_back(far_line);
        unclipped.lines.push_back(near_line);
    }
    clipped.pixels = unclipped.pixels = long(n) * size;
    return {clipped, unclipped};
}
