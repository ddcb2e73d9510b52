// The drawer's path for lines with an endpoint outside the window.
#pragma once

#include "raster/scope.h"
#include "raster/target.h"

RASTER_BEGIN

// Writes exactly the pixels of B bytes of the line (x0, y0)-(x1, y1), in the surface's
// coordinates, that lie in t's window, and nothing else; any int endpoints.
template <int B, class Colour>
void draw_clipped_line(const Target& t, int x0, int y0, int x1, int y1, Colour colour);

RASTER_END
