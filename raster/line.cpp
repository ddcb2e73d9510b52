// Run-slice line drawing: all drawing to the surface happens here; callers
// only know coordinates.
//
// Coordinates are pixels, x to the right and y downwards from the top-left
// corner of `screen`, a 32-bit surface. Positions are byte offsets from
// screen->pixels: one pixel is 4 bytes, one row is screen->pitch bytes.
// Lines with both endpoints on the surface take the path below, in int
// arithmetic; any other line is clipped exactly (clip.cpp). Every sloped line
// is then drawn by the slice walk (walk.cpp).
#include "raster/clip.h"
#include "raster/store.h"
#include "raster/walk.h"

#include <utility>

// The stores below write at least one pixel, so a slice of none is kept
// from them; the walk never makes one.
void plot_horizontal_slice(std::ptrdiff_t& at, int xstep, int length, RgbColor colour)
{
    if (length > 0)
        store_row(pixel_at(at), xstep, length, map_colour(colour));
    at += 4 * std::ptrdiff_t(xstep) * length + screen->pitch;
}

void plot_vertical_slice(std::ptrdiff_t& at, int xstep, int length, RgbColor colour)
{
    if (length > 0)
        store_column(pixel_at(at), screen->pitch, length, map_colour(colour));
    at += std::ptrdiff_t(screen->pitch) * length + 4 * xstep;
}

// major > minor > 0: minor + 1 slices along the major axis. The spare pixels
// of major / minor are split between the two end slices; the accumulator
// hands the remainder out to the whole slices, one pixel whenever it rises
// strictly above 0 (docs/run-slice.md has the derivation).
static void draw_sloped(bool wide, int major, int minor, std::ptrdiff_t at, int xstep, RgbColor colour)
{
    Slices s;
    s.at = at;
    s.xstep = xstep;
    s.wide = wide;
    s.q = major / minor;
    const int r = major % minor;
    s.last = s.q / 2 + 1;
    // With no remainder and an even q the middle pixel could end either end
    // slice: it goes to the last one.
    s.first = (r == 0 && s.q % 2 == 0) ? s.q / 2 : s.last;
    s.middle = minor - 1;
    s.increment = 2 * r;
    s.decrement = 2 * minor;
    // With q odd, one pixel of q belongs to neither end: start half a step on.
    s.accumulator = r - 2 * minor + (s.q % 2 == 1 ? minor : 0);
    RASTER_TRACE_DIVISION(major, minor, s.q, r, s.accumulator);
    draw_slices(s, colour);
}

static bool on_screen(int x, int y)
{
    return unsigned(x) < unsigned(screen->w) && unsigned(y) < unsigned(screen->h);
}

// Both endpoints on the surface: every offset below lies in its memory.
static void draw_on_surface(int x0, int y0, int x1, int y1, RgbColor colour)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::ptrdiff_t pitch = screen->pitch;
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
        store_column(pixel_at(at), pitch, dy + 1, map_colour(colour));
    else if (dy == 0)
        draw_row(at, xstep, dx + 1, colour);
    else if (dx == dy)
        store_strided(pixel_at(at), pitch + 4 * xstep, dx + 1, map_colour(colour));
    else if (dy > dx)
        draw_sloped(false, dy, dx, at, xstep, colour);
    else
        draw_sloped(true, dx, dy, at, xstep, colour);
}

void draw_line(int x0, int y0, int x1, int y1, RgbColor colour)
{
    if (on_screen(x0, y0) && on_screen(x1, y1))
        draw_on_surface(x0, y0, x1, y1, colour);
    else
        draw_clipped_line(x0, y0, x1, y1, colour);
}
