// The drawer itself, for any window and either kind of colour: what the
// demo's draw_line and the library's runslice_line both call, inline in
// each, so that a line's set-up costs no call of its own. The lines with
// both endpoints in the window are set up here, in int arithmetic; any
// other line is clipped exactly (clip.cpp). Both share setup.h; every
// sloped line is then drawn by the slice walk (walk.cpp), straight ones by
// the stores of store.h.
//
// Coordinates are pixels, x to the right and y downwards from the
// surface's top-left corner. Positions are byte offsets from the window's
// top-left pixel: one pixel is B bytes, one row is t.pitch bytes.
#pragma once

#include "raster/clip.h"
#include "raster/scope.h"
#include "raster/setup.h"
#include "raster/target.h"

#include <utility>

RASTER_BEGIN

namespace drawer_detail {

// major > minor > 0: minor + 1 slices along the major axis. The spare pixels
// of major / minor are split between the two end slices; the accumulator
// hands the remainder out to the whole slices, one pixel whenever it rises
// strictly above 0 (docs/run-slice.md has the derivation).
template <int B, class Colour>
inline void draw_sloped(const Target& t, bool x_major, int major, int minor, std::ptrdiff_t at, int xstep,
                        Colour colour)
{
    const Division<int> d = divide(major, minor);
    Slices s;
    s.at = at;
    s.xstep = xstep;
    s.x_major = x_major;
    s.q = d.q;
    s.last = (d.q >> 1) + 1;  // q / 2 + 1, q >= 1
    // With no remainder and an even q the middle pixel could end either end
    // slice: it goes to the last one. That is E(0) = -2m (with q odd E(0) is
    // r - m >= -m, with q even r - 2m), tested so because a test of q and r
    // themselves let GCC read both in one load from their two 4-byte
    // spills, which no store forwards: the load waited for every store
    // before it, the last line's pixels too, to reach the cache.
    s.first = d.start == -d.loss ? s.last - 1 : s.last;
    s.whole = minor - 1;
    s.accumulator = d.start;
    s.gain = d.gain;
    s.loss = d.loss;
    draw_slices<B>(t, s, colour);
}

// Both endpoints in the window, in its coordinates: every offset below lies
// in its memory.
template <int B, class Colour>
inline void draw_window_line(const Target& t, int x0, int y0, int x1, int y1, Colour colour)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::ptrdiff_t at = y0 * t.pitch + B * std::ptrdiff_t(x0);
    int xstep = 1;
    int dx = x1 - x0;
    if (dx < 0) {
        xstep = -1;
        dx = -dx;
    }
    const int dy = y1 - y0;
    const bool x_major = dx >= dy;
    const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    // The straight lines never divide, so no division by zero below.
    if (!draw_straight<B>(t, at, xstep, x_major, major, minor, major + 1, colour))
        draw_sloped<B>(t, x_major, major, minor, at, xstep, colour);
}
}  // namespace drawer_detail

// Writes exactly the pixels of B bytes of the line (x0, y0)-(x1, y1), in
// the surface's coordinates, that lie in t's window, each the pixel nearest the ideal
// line with ties to the side of the lower endpoint; nothing else. Any int
// endpoints: a line with both in the window is drawn in its coordinates,
// any other clipped (clip.cpp).
template <int B, class Colour>
inline void draw_surface_line(const Target& t, int x0, int y0, int x1, int y1, Colour colour)
{
    // Unsigned differences wrap, so one comparison each tells whether a
    // coordinate is in the window, and gives its place there when it is.
    const unsigned wx0 = unsigned(x0) - unsigned(t.left), wy0 = unsigned(y0) - unsigned(t.top);
    const unsigned wx1 = unsigned(x1) - unsigned(t.left), wy1 = unsigned(y1) - unsigned(t.top);
    const unsigned w = unsigned(t.w), h = unsigned(t.h);
    if (wx0 < w && wy0 < h && wx1 < w && wy1 < h)
        drawer_detail::draw_window_line<B>(t, int(wx0), int(wy0), int(wx1), int(wy1), colour);
    else
        draw_clipped_line<B>(t, x0, y0, x1, y1, colour);
}

RASTER_END
