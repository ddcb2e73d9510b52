// The drawer itself, for any window and either kind of colour: what the
// demo's draw_line and the library's runslice_line both call.
#pragma once

#include "raster/target.h"

// Writes exactly the pixels of the line (x0, y0)-(x1, y1), in the surface's
// coordinates, that lie in t's window, each the pixel nearest the ideal
// line with ties to the side of the lower endpoint; nothing else. Any int
// endpoints: a line with both in the window is drawn in its coordinates
// (draw.cpp), any other clipped (clip.cpp).
template <class Colour>
void draw_surface_line(const Target& t, int x0, int y0, int x1, int y1, Colour colour);
