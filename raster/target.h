// What the drawer writes into, and with which value: a window of 32-bit
// pixel memory, and a colour either fixed or looked up once a slice.
#pragma once

#include <SDL.h>

#include <cstddef>

// The clip window [left, left + w) x [top, top + h) of a surface whose pixel
// (x, y) is at byte y * pitch + 4 * x from `pixels`: the drawer writes only
// pixels inside it. `origin` is the window's own top-left pixel, from which
// the walk's byte offsets count. An empty window (w or h 0) takes nothing.
struct Target {
    Uint8* origin;
    std::ptrdiff_t pitch;
    int left, top, w, h;
};

inline Target make_target(void* pixels, std::ptrdiff_t pitch, int left, int top, int w, int h)
{
    Uint8* const p = static_cast<Uint8*>(pixels);
    return {w > 0 && h > 0 ? p + top * pitch + 4 * std::ptrdiff_t(left) : p, pitch, left, top, w, h};
}

// The drawer asks its colour for the pixel value once a slice (and once for
// a straight line's one run): a value given beforehand, the library's call...
struct FixedPixel {
    Uint32 value;
    Uint32 operator()() const { return value; }
};

// ... or one looked up each time, the demo's draw_line.
struct MappedColour {
    const SDL_PixelFormat* format;
    Uint8 r, g, b;
    Uint32 operator()() const { return SDL_MapRGB(format, r, g, b); }
};
