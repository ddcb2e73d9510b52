// The drawer's path for lines with an endpoint off the surface.
#pragma once

#include "raster/line.h"

// Either slice operation of line.h.
using SlicePlotter = void (*)(std::ptrdiff_t& at, int xstep, int length, RgbColor colour);

void draw_clipped_line(int x0, int y0, int x1, int y1, RgbColor colour);
