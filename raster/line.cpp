// The demo's drawer: draw_line and the single slices of line.h, on `screen`,
// through the drawer of draw.h with the colour looked up once a slice. The
// stores themselves are in store.h, called from walk.cpp, setup.h and the
// single slices below.
#include "raster/line.h"
#include "raster/draw.h"
#include "raster/store.h"

namespace {

Uint8* screen_pixel(std::ptrdiff_t at) { return static_cast<Uint8*>(screen->pixels) + at; }

MappedColour on_screen(RgbColor colour) { return {screen->format, colour.r, colour.g, colour.b}; }

}  // namespace

// The stores below write at least one pixel, so a slice of none is kept
// from them; the walk never makes one.
void plot_horizontal_slice(std::ptrdiff_t& at, int xstep, int length, RgbColor colour)
{
    if (length > 0)
        store_row<4>(screen_pixel(at), xstep, length, on_screen(colour)());
    at += 4 * std::ptrdiff_t(xstep) * length + screen->pitch;
}

void plot_vertical_slice(std::ptrdiff_t& at, int xstep, int length, RgbColor colour)
{
    if (length > 0)
        store_column<4>(screen_pixel(at), screen->pitch, length, on_screen(colour)());
    at += std::ptrdiff_t(screen->pitch) * length + 4 * xstep;
}

// The whole surface is the window: draw_line is asked for no other clipping.
void draw_line(int x0, int y0, int x1, int y1, RgbColor colour)
{
    const Target t = make_target(screen->pixels, screen->pitch, 4, 0, 0, screen->w, screen->h);
    draw_surface_line<4>(t, x0, y0, x1, y1, on_screen(colour));
}
