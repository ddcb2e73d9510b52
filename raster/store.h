// Pixel stores into screen's memory, addressed by byte offset from its pixels.
#pragma once

#include "raster/line.h"

#include <cstring>

// Offsets rather than pointers: a position is only turned into an address
// when a pixel is stored there, so no pointer ever leaves the memory. Pixel
// (x, y) is at byte y * pitch + 4 * x, whatever the pitch; a pitch that is
// not a multiple of 4 leaves pixels unaligned, hence memcpy.
//
// A run of n pixels may be covered by stores that overlap inside it: each
// store writes whole pixels of the run, the same value, and nothing outside.

#ifdef RASTER_TRACE
// Defined by the test that builds the drawer with RASTER_TRACE: called once
// per run of pixels, in drawing order.
void raster_trace_run(std::ptrdiff_t at, std::ptrdiff_t step, int count, Uint32 value);
#define RASTER_TRACE_RUN(at, step, count, value) raster_trace_run(at, step, count, value)
#else
#define RASTER_TRACE_RUN(at, step, count, value) (void)0
#endif

inline Uint32 map_colour(const SDL_PixelFormat* format, RgbColor colour)
{
    return SDL_MapRGB(const_cast<SDL_PixelFormat*>(format), colour.r, colour.g, colour.b);
}

// `bytes` / 4 copies of value at p: 4, 8, 16 or 32 bytes. The copies are
// made in a register of that width so that the compiler emits one store (or
// two 16-byte ones for 32 bytes where there is no AVX); copies built lane by
// lane would go through the stack and stall the store that reads them.
typedef Uint32 Pixels4 __attribute__((vector_size(16)));
typedef Uint32 Pixels8 __attribute__((vector_size(32)));

template <int bytes>
inline void put(Uint8* p, Uint32 value)
{
    if constexpr (bytes == 4) {
        std::memcpy(p, &value, 4);
    } else if constexpr (bytes == 8) {
        const Uint64 copies = value * 0x100000001ull;
        std::memcpy(p, &copies, 8);
    } else if constexpr (bytes == 16) {
        const Pixels4 copies = {value, value, value, value};
        std::memcpy(p, &copies, 16);
    } else {
        static_assert(bytes == 32, "4, 8, 16 or 32 bytes");
        const Pixels8 copies = {value, value, value, value, value, value, value, value};
        std::memcpy(p, &copies, 32);
    }
}

// Fills [p, p + bytes) for bytes in [4 lanes, 8 lanes]: one store at each
// end, which overlap when the run is shorter than 2 lanes.
template <int lanes>
inline void fill_pair(Uint8* p, std::ptrdiff_t bytes, Uint32 value)
{
    put<4 * lanes>(p, value);
    put<4 * lanes>(p + bytes - 4 * lanes, value);
}

// Fills [p, p + bytes) for bytes >= 32 with 32-byte stores, the last one
// ending the run.
inline void fill_long(Uint8* p, std::ptrdiff_t bytes, Uint32 value)
{
    Uint8* const end = p + bytes;
    for (; p < end - 32; p += 32)
        put<32>(p, value);
    put<32>(end - 32, value);
}

// Fills n pixels from p, for any n >= 1.
inline void fill_any(Uint8* p, int n, Uint32 value)
{
    if (n >= 8)
        fill_long(p, 4 * std::ptrdiff_t(n), value);
    else if (n >= 4)
        fill_pair<4>(p, 4 * n, value);
    else if (n >= 2)
        fill_pair<2>(p, 4 * n, value);
    else
        put<4>(p, value);
}

// Writes `count` pixels along a row from byte offset `at`, moving xstep
// (+1 or -1) pixels after each. Every one of them lies on the surface.
inline void store_row(Uint8* pixels, std::ptrdiff_t at, int xstep, int count, Uint32 value)
{
    RASTER_TRACE_RUN(at, 4 * xstep, count, value);
    const std::ptrdiff_t first = xstep > 0 ? at : at - 4 * std::ptrdiff_t(count - 1);
    fill_any(pixels + first, count, value);
}

// Writes `count` pixels from byte offset `at`, each `step` bytes on from the
// one before: down a column, or along a diagonal. All lie on the surface.
// Returns the offset one step past the last.
inline std::ptrdiff_t store_strided(Uint8* pixels, std::ptrdiff_t at, std::ptrdiff_t step, int count,
                                    Uint32 value)
{
    RASTER_TRACE_RUN(at, step, count, value);
    for (int i = 0; i < count; ++i, at += step)
        std::memcpy(pixels + at, &value, sizeof value);
    return at;
}
