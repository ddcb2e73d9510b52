// What a line's two paths share before its stores: the whole line's
// (draw.h) and the clipped line's (clip.cpp). Touches the window's pixel
// memory only through the straight lines' one run.
#pragma once

#include "raster/hooks.h"
#include "raster/scope.h"
#include "raster/store.h"
#include "raster/walk.h"

#include <cstddef>
#include <cstdint>

RASTER_BEGIN

// A straight line's `count` pixels of B bytes from byte offset `at` of t's
// origin, all in the window: along a row when it is flat (minor 0,
// x_major), down a column (minor 0), along the diagonal (minor == major).
// False, and nothing written, for a sloped line, which is the walk's.
template <int B, class Int, class Colour>
inline bool draw_straight(const Target& t, std::ptrdiff_t at, int xstep, bool x_major, Int major, Int minor,
                          int count, Colour colour)
{
    if (minor == 0) {
        if (x_major)
            draw_row<B>(t, at, xstep, count, colour);
        else
            store_column<B>(t.origin + at, t.pitch, count, colour());
        return true;
    }
    if (minor == major) {
        store_strided<B>(t.origin + at, t.pitch + B * xstep, count, colour());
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
    const std::int64_t m = minor;
    // With q odd, one pixel of q belongs to neither end: start half a step
    // on. (q >= 1: its low bit is its parity, without a signed remainder.)
    const std::int64_t start = r - 2 * m + ((q & 1) != 0 ? m : 0);
    RASTER_TRACE_DIVISION(major, minor, q, r, start);
    return {q, r, start, 2 * std::int64_t(r), 2 * m};
}

RASTER_END
