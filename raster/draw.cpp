// Run-slice line drawing into a window: the lines with both endpoints in it
// are set up here, in int arithmetic; any other line is clipped exactly
// (clip.cpp). Every sloped line is then drawn by the slice walk (walk.cpp),
// straight ones by the stores of store.h.
//
// Coordinates are pixels, x to the right and y downwards from the
// surface's top-left corner. Positions are byte offsets from the window's
// top-left pixel: one pixel is 4 bytes, one row is t.pitch bytes.
#include "raster/draw.h"
#include "raster/clip.h"
#include "raster/store.h"
#include "raster/walk.h"

#include <utility>

namespace {

// major > minor > 0: minor + 1 slices along the major axis. The spare pixels
// of major / minor are split between the two end slices; the accumulator
// hands the remainder out to the whole slices, one pixel whenever it rises
// strictly above 0 (docs/run-slice.md has the derivation).
template <class Colour>
void draw_sloped(const Target& t, bool x_major, int major, int minor, std::ptrdiff_t at, int xstep,
                 Colour colour)
{
    Slices s;
    s.at = at;
    s.xstep = xstep;
    s.x_major = x_major;
    s.q = major / minor;
    const int r = major % minor;
    s.last = s.q / 2 + 1;
    // With no remainder and an even q the middle pixel could end either end
    // slice: it goes to the last one.
    s.first = (r == 0 && s.q % 2 == 0) ? s.q / 2 : s.last;
    s.whole = minor - 1;
    s.gain = 2 * r;
    s.loss = 2 * minor;
    // With q odd, one pixel of q belongs to neither end: start half a step on.
    s.accumulator = r - 2 * minor + (s.q % 2 == 1 ? minor : 0);
    RASTER_TRACE_DIVISION(major, minor, s.q, r, s.accumulator);
    draw_slices(t, s, colour);
}

// Both endpoints in the window, in its coordinates: every offset below lies
// in its memory.
template <class Colour>
void draw_inside(const Target& t, int x0, int y0, int x1, int y1, Colour colour)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::ptrdiff_t pitch = t.pitch;
    const std::ptrdiff_t at = y0 * pitch + 4 * std::ptrdiff_t(x0);
    int xstep = 1;
    int dx = x1 - x0;
    if (dx < 0) {
        xstep = -1;
        dx = -dx;
    }
    const int dy = y1 - y0;

    // The straight cases never divide, so no division by zero below.
    if (dx == 0)
        store_column(t.origin + at, pitch, dy + 1, colour());
    else if (dy == 0)
        draw_row(t, at, xstep, dx + 1, colour);
    else if (dx == dy)
        store_strided(t.origin + at, pitch + 4 * xstep, dx + 1, colour());
    else if (dy > dx)
        draw_sloped(t, false, dy, dx, at, xstep, colour);
    else
        draw_sloped(t, true, dx, dy, at, xstep, colour);
}

}  // namespace

template <class Colour>
void draw_in(const Target& t, int x0, int y0, int x1, int y1, Colour colour)
{
    // Unsigned differences wrap, so one comparison each tells whether a
    // coordinate is in the window, and gives its place there when it is.
    const unsigned wx0 = unsigned(x0) - unsigned(t.left), wy0 = unsigned(y0) - unsigned(t.top);
    const unsigned wx1 = unsigned(x1) - unsigned(t.left), wy1 = unsigned(y1) - unsigned(t.top);
    const unsigned w = unsigned(t.w), h = unsigned(t.h);
    if (wx0 < w && wy0 < h && wx1 < w && wy1 < h)
        draw_inside(t, int(wx0), int(wy0), int(wx1), int(wy1), colour);
    else
        draw_clipped_line(t, x0, y0, x1, y1, colour);
}

template void draw_in(const Target&, int, int, int, int, FixedPixel);
template void draw_in(const Target&, int, int, int, int, MappedColour);
