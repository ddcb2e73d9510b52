// What the drawer writes into, and with which value: a window of pixel
// memory of 1, 2, 3 or 4 bytes a pixel, and a colour either fixed or
// looked up once a slice.
#pragma once

#include "raster/scope.h"

#include <SDL.h>

#include <cstddef>

RASTER_BEGIN

// The clip window [left, left + w) x [top, top + h) of a surface whose pixel
// (x, y) is at byte y * pitch + bytes * x from `pixels`, `bytes` the
// drawer's template parameter: it writes only pixels inside it. `origin` is
// the window's own top-left pixel, from which the walk's byte offsets
// count. An empty window (w or h 0) takes nothing.
struct Target {
    Uint8* origin;
    std::ptrdiff_t pitch;
    int left, top, w, h;
};

inline Target make_target(void* pixels, std::ptrdiff_t pitch, int bytes, int left, int top, int w, int h)
{
    Uint8* const p = static_cast<Uint8*>(pixels);
    return {w > 0 && h > 0 ? p + top * pitch + bytes * std::ptrdiff_t(left) : p, pitch, left, top, w, h};
}

// A pixel value as the stores take it: the pixel's bytes as SDL_FillRect
// lays them in memory, at the start of a Uint32 in memory order and
// repeated across it where a whole pixel fits again (the low byte four
// times, the 16-bit word twice). A 24-bit pixel's three bytes are the low
// three of the value, least significant first on a little-endian
// processor and most significant first on a big-endian one.
template <int bytes>
inline Uint32 pixel_pattern(Uint32 value)
{
    static_assert(bytes >= 1 && bytes <= 4, "1 to 4 bytes a pixel");
    if constexpr (bytes == 1)
        return (value & 0xFFu) * 0x01010101u;
    else if constexpr (bytes == 2)
        return (value & 0xFFFFu) * 0x00010001u;
    else if constexpr (bytes == 3)
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? value << 8 : value & 0xFFFFFFu;
    else
        return value;
}

// The drawer asks its colour for the pixel pattern once a slice (and once
// for a straight line's one run): one worked out beforehand, the library's
// call...
struct FixedPixel {
    Uint32 pattern;
    Uint32 operator()() const { return pattern; }
};

// ... or a 32-bit value looked up each time, the demo's draw_line (its
// pattern is the value itself).
struct MappedColour {
    const SDL_PixelFormat* format;
    Uint8 r, g, b;
    Uint32 operator()() const { return SDL_MapRGB(format, r, g, b); }
};

RASTER_END
