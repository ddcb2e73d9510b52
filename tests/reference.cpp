// Nearest-pixel reference lines, by direct exact arithmetic per step.
#include "tests/reference.h"

#include <algorithm>
#include <cstdint>

// Sizes: a difference of two ints is below 2^32, so a step u along the major
// axis times the minor length is below 2^64 and fits an unsigned 64-bit
// product on every platform; the rest is signed 64-bit.
std::vector<Pixel> reference_line(int x0, int y0, int x1, int y1, int w, int h)
{
    using i64 = std::int64_t;
    using u64 = std::uint64_t;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const i64 sx = x1 < x0 ? -1 : 1;
    const i64 adx = (i64(x1) - x0) * sx, dy = i64(y1) - y0;
    const bool x_major = adx >= dy;
    const i64 major = x_major ? adx : dy, minor = x_major ? dy : adx;

    // Only the major positions on the surface can give a visible pixel, so
    // walk those, nearest the first endpoint first.
    const i64 first = x_major ? x0 : y0, step = x_major ? sx : 1;
    const i64 size = x_major ? w : h;
    std::vector<Pixel> pixels;
    for (i64 c = step > 0 ? 0 : size - 1; c >= 0 && c < size; c += step) {
        const i64 u = (c - first) * step;
        if (u < 0 || u > major)
            continue;
        // The ideal minor offset is u * minor / major: take the nearest
        // integer, and on an exact half the one towards the second endpoint.
        i64 v = 0;
        if (major > 0) {
            const u64 product = u64(u) * u64(minor);
            v = i64(product / u64(major));
            const u64 rest = product % u64(major);
            if (2 * rest >= u64(major))
                ++v;
        }
        const i64 x = x_major ? c : x0 + sx * v;
        const i64 y = x_major ? y0 + v : c;
        if (x >= 0 && x < w && y >= 0 && y < h)
            pixels.emplace_back(int(x), int(y));
    }
    return pixels;
}
