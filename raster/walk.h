// The slice walk: every sloped line, clipped or not, is drawn by it.
#pragma once

#include "raster/hooks.h"
#include "raster/scope.h"
#include "raster/target.h"

#include <cstddef>
#include <cstdint>

RASTER_BEGIN

// A sloped line from its first drawn pixel on: a first slice, then `whole`
// whole slices whose lengths the accumulator decides, then a last slice. An
// unclipped line starts at its endpoint with the accumulator's first value;
// a clipped one enters part-way with the value it has there (clip.cpp). With
// no whole slice any q >= 0 serves, its stores covering end slices of any
// length (clip.cpp passes 0).
struct Slices {
    std::ptrdiff_t at;  // byte offset of the first pixel drawn from t.origin, the window's top-left pixel
    int xstep;          // +1 or -1
    bool x_major;       // slices along rows (wider than tall), else along columns
    int first;          // pixels of the first slice, >= 1
    int whole;          // whole slices after it, each q or q + 1 pixels
    int last;           // pixels of the slice after those; 0 for none
    int q;              // base length of a whole slice; it also chooses the stores (thresholds.h)
    // Before each whole slice the accumulator gains `gain`; when it is then
    // above 0 the slice gets q + 1 pixels and it loses `loss`. It is never
    // above 0 between slices (0 <= gain < loss), nor when handed over.
    std::int64_t accumulator, gain, loss;
};

// Draws the slices into t, pixels of B bytes, asking `colour` for the
// pattern once a slice.
template <int B, class Colour>
void draw_slices(const Target& t, const Slices& s, Colour colour);

// Writes `count` pixels of B bytes along a row from byte offset `at`, moving
// xstep pixels after each, asking `colour` once: a horizontal line's one run.
template <int B, class Colour>
void draw_row(const Target& t, std::ptrdiff_t at, int xstep, int count, Colour colour);

RASTER_END
