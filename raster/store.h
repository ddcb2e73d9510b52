// Pixel stores into screen's memory, addressed by byte offset from its pixels.
#pragma once

#include "raster/line.h"

#include <cstring>

// Offsets rather than pointers: after a line's last slice the next position
// can lie a row past the memory, and an integer may go there where a pointer
// may not. Pixel (x, y) is at byte y * pitch + 4 * x, whatever the pitch; a
// pitch that is not a multiple of 4 leaves pixels unaligned, hence memcpy.

#ifdef RASTER_TRACE
// Defined by the test that builds the drawer with RASTER_TRACE: called once
// per run of stores, in drawing order.
void raster_trace_run(std::ptrdiff_t at, std::ptrdiff_t step, int count, Uint32 value);
#endif

inline Uint32 map_colour(RgbColor colour)
{
    return SDL_MapRGB(screen->format, colour.r, colour.g, colour.b);
}

// Writes `count` pixels along a row from byte offset `at`, moving xstep
// (+1 or -1) pixels after each. Every one of them lies on the surface.
inline void store_row(std::ptrdiff_t at, int xstep, int count, Uint32 value)
{
#ifdef RASTER_TRACE
    raster_trace_run(at, 4 * xstep, count, value);
#endif
    // The run is one block whichever way it is walked; filling it forwards
    // lets the compiler use vector stores.
    const std::ptrdiff_t first = xstep > 0 ? at : at - 4 * std::ptrdiff_t(count - 1);
    Uint8* const block = static_cast<Uint8*>(screen->pixels) + first;
    for (int i = 0; i < count; ++i)
        std::memcpy(block + 4 * i, &value, sizeof value);
}

// Writes `count` pixels from byte offset `at`, each `step` bytes on from the
// one before: down a column, or along a diagonal. All lie on the surface.
inline void store_strided(std::ptrdiff_t at, std::ptrdiff_t step, int count, Uint32 value)
{
#ifdef RASTER_TRACE
    raster_trace_run(at, step, count, value);
#endif
    Uint8* const pixels = static_cast<Uint8*>(screen->pixels);
    for (int i = 0; i < count; ++i)
        std::memcpy(pixels + at + i * step, &value, sizeof value);
}
