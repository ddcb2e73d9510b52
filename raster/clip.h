// The drawer's path for lines with an endpoint off the surface.
#pragma once

#include "raster/line.h"

void draw_clipped_line(int x0, int y0, int x1, int y1, RgbColor colour);
