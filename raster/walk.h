// The slice walk: every sloped line, clipped or not, is drawn by it.
#pragma once

#include "raster/hooks.h"
#include "raster/scope.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

RASTER_BEGIN

// A sloped line from its first drawn pixel on: a first slice, then `whole`
// whole slices whose lengths the accumulator decides, then a last slice. An
// unclipped line starts at its endpoint with the accumulator's first value,
// and all of it follows from its division (draw_whole_slices); a clipped one
// enters part-way with the value it has there (clip.cpp). With no whole
// slice any q >= 0 serves, its stores covering end slices of any length
// (clip.cpp passes 0).
struct Slices {
    int xstep;     // +1 or -1
    bool x_major;  // slices along rows (wider than tall), else along columns
    int first;     // pixels of the first slice, >= 1
    int whole;     // whole slices after it, each q or q + 1 pixels
    int last;      // pixels of the slice after those; 0 for none
    int q;         // base length of a whole slice; it also chooses the stores (thresholds.h)
    // Before each whole slice the accumulator gains `gain`; when it is then
    // above 0 the slice gets q + 1 pixels and it loses `loss`. It is never
    // above 0 between slices (0 <= gain < loss), nor when handed over.
    std::int64_t accumulator, gain, loss;
};

// The accumulator's first value E(0) of a line whose major length is
// q * minor + r (docs/run-slice.md): with q odd, one pixel of q belongs to
// neither end slice, so it starts half a step on. (q >= 1: its low bit is
// its parity, without a signed remainder.)
template <class Int>
inline std::int64_t first_accumulator(Int q, Int r, Int minor)
{
    const std::int64_t m = minor;
    return r - 2 * m + ((q & 1) != 0 ? m : 0);
}

// Draws the slices from p, the first pixel drawn, rows `pitch` bytes apart,
// pixels of B bytes, asking `colour` for the pattern once a slice.
template <int B, class Colour>
void draw_slices(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour);

// The same for a whole sloped line from its upper endpoint at p, of
// major = q * minor + r steps along x (x_major) or y, major > minor > 0:
// its slices are worked out from q, r and minor where they are walked, in
// registers, not handed over in memory.
template <int B, class Colour>
RASTER_ACROSS void draw_whole_slices(Uint8* p, std::ptrdiff_t pitch, bool x_major, int xstep, int q, int r,
                                     int minor, Colour colour);

// Writes `count` pixels of B bytes along a row from p, moving xstep pixels
// after each, asking `colour` once: a horizontal line's one run of 32 bytes
// or more (setup.h stores the shorter ones).
template <int B, class Colour>
void draw_long_row(Uint8* p, int xstep, int count, Colour colour);

// Writes `count` pixels of B bytes down a column from p, rows `pitch` bytes
// apart, asking `colour` once: a vertical line's one run.
template <int B, class Colour>
void draw_column(Uint8* p, std::ptrdiff_t pitch, int count, Colour colour);

// Writes `count` pixels of B bytes from p, each `step` bytes on from the
// one before, asking `colour` once: a diagonal line's one run.
template <int B, class Colour>
void draw_diagonal(Uint8* p, std::ptrdiff_t step, int count, Colour colour);

RASTER_END
