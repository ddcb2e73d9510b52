// What a line's two paths share before its stores: the whole line's
// (draw.h) and the clipped line's (clip.cpp). Touches the window's pixel
// memory only through the straight lines' one run.
#pragma once

#include "raster/hooks.h"
#include "raster/scope.h"
#include "raster/store.h"
#include "raster/thresholds.h"
#include "raster/walk.h"

#include <cstddef>
#include <cstdint>

RASTER_BEGIN

// A straight line's `count` pixels of B bytes from p, rows `pitch` bytes
// apart, all in the window: along a row when it is flat (minor 0,
// x_major), down a column (minor 0), along the diagonal (minor == major).
// False, and nothing written, for a sloped line, which is the walk's. A
// row shorter than the 32-byte stores is stored here (a one-pixel line is
// one), with no call and no choice of those stores; the longer rows, the
// columns and the diagonals are runs of walk.cpp's, each a function of its
// own.
template <int B, class Int, class Colour>
inline bool draw_straight(Uint8* p, std::ptrdiff_t pitch, int xstep, bool x_major, Int major, Int minor,
                          int count, Colour colour)
{
    if (minor == 0) {
        if (!x_major) {
            draw_column<B>(p, pitch, count, colour);
            return true;
        }
        if (count == 1) {  // a one-pixel line
            const Uint32 pattern = colour();
            RASTER_TRACE_RUN(p, B * xstep, 1, pattern);
            put<B>(p, pattern);
            return true;
        }
        if constexpr (B != 3) {  // 24-bit rows go a pixel at a time
            if (B * std::ptrdiff_t(count) >= row_pair_32_from) {
                draw_long_row<B>(p, xstep, count, colour);
                return true;
            }
        }
        store_row<B>(p, xstep, count, colour());
        return true;
    }
    if (minor == major) {
        draw_diagonal<B>(p, pitch + B * xstep, count, colour);
        return true;
    }
    return false;
}

// The one division of a sloped line, major > minor > 0 steps: its minor + 1
// slices have q = major / minor pixels and r = major % minor to spare. The
// accumulator starts at E(0) = `start`, gains `gain` before each whole
// slice and loses `loss` when it then rises above 0 (docs/run-slice.md
// derives them).
template <class Int>
struct Division {
    Int q, r;
    std::int64_t start, gain, loss;
};

template <class Int>
inline Division<Int> divide(Int major, Int minor)
{
    const Int q = major / minor, r = major % minor;
    const std::int64_t start = first_accumulator(q, r, minor);
    RASTER_TRACE_DIVISION(major, minor, q, r, start);
    return {q, r, start, 2 * std::int64_t(r), 2 * std::int64_t(minor)};
}

RASTER_END
