// The canaried surface of surface.h made the demo's `screen`, the surface
// draw_line draws on, for as long as it lives.
#pragma once

#include "raster/line.h"
#include "tests/surface.h"

// Making one makes it the screen; resetting it makes it the screen again,
// and it stops being the screen when it goes out of scope.
struct Screen : Guarded {
    Screen(int w, int h, int pitch, Uint32 rmask = 0x00FF0000, Uint32 gmask = 0x0000FF00,
           Uint32 bmask = 0x000000FF)
        : Guarded(w, h, pitch, rmask, gmask, bmask)
    {
        screen = surface;
    }
    ~Screen()
    {
        if (screen == surface)
            screen = nullptr;
    }
    void reset()
    {
        Guarded::reset();
        screen = surface;
    }
};
