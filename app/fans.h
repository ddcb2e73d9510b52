// The test pattern of one frame: its fans, the walk of their lines, and drawing it.
#pragma once

#include "raster/line.h"

// One fan: lines from the centre to every pixel of a border rectangle.
struct Fan {
    int centre_x, centre_y;
    int left, right, top, bottom;  // border pixels, inclusive
    RgbColor colour;
};

// Four fans, one per 320 x 200 quadrant of the 640 x 400 screen, in drawing
// order. The numbers are fixed and do not follow the surface's size.
extern const Fan fans[4];

// Calls visit(x0, y0, x1, y1, colour) for every line of a frame, in drawing
// order: each fan walked clockwise from its top-left corner, centre first.
// Each walk includes both its ends, so every corner's line comes twice.
template <typename Visit>
void for_each_frame_line(Visit&& visit)
{
    for (const Fan& f : fans) {
        for (int x = f.left; x <= f.right; ++x)
            visit(f.centre_x, f.centre_y, x, f.top, f.colour);
        for (int y = f.top; y <= f.bottom; ++y)
            visit(f.centre_x, f.centre_y, f.right, y, f.colour);
        for (int x = f.right; x >= f.left; --x)
            visit(f.centre_x, f.centre_y, x, f.bottom, f.colour);
        for (int y = f.bottom; y >= f.top; --y)
            visit(f.centre_x, f.centre_y, f.left, y, f.colour);
    }
}

// Draws the frame's 4160 lines into screen with draw_line.
void draw_fans();
