// The fan pattern: 4 fans of 1040 lines, walked once round each border.
#include "app/fans.h"

// Each centre is 160 pixels from its left edge and 100 from its top, one more
// than to the right and bottom.
const Fan fans[4] = {
    {160, 100, 0, 319, 0, 199, {255, 0, 0}},
    {480, 100, 320, 639, 0, 199, {0, 255, 0}},
    {160, 300, 0, 319, 200, 399, {0, 0, 255}},
    {480, 300, 320, 639, 200, 399, {255, 0, 0}},
};

void draw_fans()
{
    for_each_frame_line([](int x0, int y0, int x1, int y1, RgbColor colour) {
        draw_line(x0, y0, x1, y1, colour);
    });
}
