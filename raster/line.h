// The demo's run-slice line drawer, on the process-wide screen: the only
// code of the program that writes pixels. (runslice.h is the same drawer
// for any surface, as a library.)
#pragma once

#include <SDL.h>

#include <cstddef>

// A colour as 8-bit components; turned into a pixel value with SDL_MapRGB on
// screen's own format, so the channel order is the surface's business.
struct RgbColor {
    Uint8 r, g, b;
};

// The video surface every line is drawn into: 32 bits per pixel.
extern SDL_Surface* screen;

// Draws the line from (x0, y0) to (x1, y1), both endpoints included, in
// pixels, x to the right and y downwards from screen's top-left corner.
// Each pixel written is the one nearest the ideal line; ties go to the side
// of the lower endpoint. Any int endpoints are accepted: exactly the pixels of
// that line which lie on screen are written, nothing else.
void draw_line(int x0, int y0, int x1, int y1, RgbColor colour);

// One slice, a run of `length` pixels along one axis with no decision inside.
// `at` is the byte offset from screen->pixels of the slice's first pixel; it
// is left on the first pixel of the next slice (one row down and one pixel on
// along x), which may lie outside the surface after a line's last slice. A
// slice of length 0 writes nothing and moves `at` by one row (horizontal) or
// one pixel along x (vertical).
void plot_horizontal_slice(std::ptrdiff_t& at, int xstep, int length, RgbColor colour);
void plot_vertical_slice(std::ptrdiff_t& at, int xstep, int length, RgbColor colour);
