// The fan pattern: 4 fans of 1040 lines, walked once round each border.
#include "app/fans.h"

#include "raster/line.h"

namespace {

struct Fan {
    int centre_x, centre_y;
    int left, right, top, bottom;  // border pixels, inclusive
    RgbColor colour;
};

// Fixed numbers for a 640 x 400 screen. Each centre is 160 pixels from its
// left edge and 100 from its top, one more than to the right and bottom.
const Fan fans[] = {
    {160, 100, 0, 319, 0, 199, {255, 0, 0}},
    {480, 100, 320, 639, 0, 199, {0, 255, 0}},
    {160, 300, 0, 319, 200, 399, {0, 0, 255}},
    {480, 300, 320, 639, 200, 399, {255, 0, 0}},
};

}  // namespace

void draw_fans()
{
    // Clockwise from the top-left corner; each walk includes both its ends,
    // so every corner is drawn twice.
    for (const Fan& f : fans) {
        for (int x = f.left; x <= f.right; ++x)
            draw_line(f.centre_x, f.centre_y, x, f.top, f.colour);
        for (int y = f.top; y <= f.bottom; ++y)
            draw_line(f.centre_x, f.centre_y, f.right, y, f.colour);
        for (int x = f.right; x >= f.left; --x)
            draw_line(f.centre_x, f.centre_y, x, f.bottom, f.colour);
        for (int y = f.bottom; y >= f.top; --y)
            draw_line(f.centre_x, f.centre_y, f.left, y, f.colour);
    }
}
