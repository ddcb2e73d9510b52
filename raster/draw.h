// The drawer itself, for any window and either kind of colour: what the
// demo's draw_line and the library's runslice_line both call, inline in
// each, so that a line's set-up costs no call of its own. The lines with
// both endpoints in the window are set up here, in int arithmetic; any
// other line is clipped exactly (clip.cpp). Both share setup.h; every
// sloped line is then drawn by the slice walk (walk.cpp), straight ones by
// the stores of store.h.
//
// Coordinates are pixels, x to the right and y downwards from the
// surface's top-left corner. Pixel (x, y) of a frame whose top-left pixel
// is at `origin` is y * pitch + B * x bytes on from it.
#pragma once

#include "raster/clip.h"
#include "raster/scope.h"
#include "raster/setup.h"
#include "raster/target.h"

#include <utility>

RASTER_BEGIN

// Both endpoints in the window, in coordinates counted from the pixel at
// `origin` (the window's top-left pixel, or the surface's), rows `pitch`
// bytes apart: every pixel of the line lies in its memory. Inline in every
// caller, forced, so that what it hands the walk stays in registers.
template <int B, class Colour>
RASTER_INLINE void draw_window_line(Uint8* origin, std::ptrdiff_t pitch, int x0, int y0, int x1, int y1, Colour colour)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    Uint8* const p = origin + y0 * pitch + B * std::ptrdiff_t(x0);
    int xstep = 1;
    int dx = x1 - x0;
    if (dx < 0) {
        xstep = -1;
        dx = -dx;
    }
    const int dy = y1 - y0;
    const bool x_major = dx >= dy;
    const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    // The straight lines never divide, so no division by zero below. A
    // sloped line has minor + 1 slices along the major axis, q pixels each
    // but the end ones, which the walk works out from q, r and minor.
    if (!draw_straight<B>(p, pitch, xstep, x_major, major, minor, major + 1, colour)) {
        const Division<int> d = divide(major, minor);
        draw_whole_slices<B>(p, pitch, x_major, xstep, d.q, d.r, minor, colour);
    }
}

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
        draw_window_line<B>(t.origin, t.pitch, int(wx0), int(wy0), int(wx1), int(wy1), colour);
    else
        draw_clipped_line<B>(t, x0, y0, x1, y1, colour);
}

RASTER_END
