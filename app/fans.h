// The test pattern of one frame.
#pragma once

// Four fans of lines, one per 320 x 200 quadrant of the 640 x 400 screen,
// from each quadrant's centre to every pixel of its border.
void draw_fans();
