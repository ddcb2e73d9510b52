// Nearest-pixel reference lines, by direct exact arithmetic per step.
#include "tests/reference.h"

#include <algorithm>
#include <cstdint>

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Wide;
bool reference_handles_int_limits() { return true; }
#else
typedef std::int64_t Wide;
bool reference_handles_int_limits() { return false; }
#endif

std::vector<Pixel> reference_line(int x0, int y0, int x1, int y1, int w, int h)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const Wide sx = x1 < x0 ? -1 : 1;
    const Wide adx = (Wide(x1) - x0) * sx, dy = Wide(y1) - y0;
    const bool x_major = adx >= dy;
    const Wide major = x_major ? adx : dy, minor = x_major ? dy : adx;

    // Only the major positions on the surface can give a visible pixel, so
    // walk those, nearest the first endpoint first.
    const Wide first = x_major ? x0 : y0, step = x_major ? sx : 1;
    const Wide size = x_major ? w : h;
    std::vector<Pixel> pixels;
    for (Wide c = step > 0 ? 0 : size - 1; c >= 0 && c < size; c += step) {
        const Wide u = (c - first) * step;
        if (u < 0 || u > major)
            continue;
        // The ideal minor offset is u * minor / major: take the nearest
        // integer, and on an exact half the one towards the second endpoint.
        Wide v = 0;
        if (major > 0) {
            v = u * minor / major;
            const Wide rest = u * minor - v * major;
            if (2 * rest >= major)
                ++v;
        }
        const Wide x = x_major ? c : x0 + sx * v;
        const Wide y = x_major ? y0 + v : c;
        if (x >= 0 && x < w && y >= 0 && y < h)
            pixels.emplace_back(int(x), int(y));
    }
    return pixels;
}
