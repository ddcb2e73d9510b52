// The slice walk: every sloped line, clipped or not, is drawn by it.
#pragma once

#include "raster/hooks.h"
#include "raster/line.h"

#include <cstdint>

// A sloped line from its first drawn pixel on: a first slice, then `middle`
// whole slices whose lengths the accumulator decides, then a last slice. An
// unclipped line starts at its endpoint with the accumulator's first value;
// a clipped one enters part-way with the value it has there (clip.cpp).
struct Slices {
    std::ptrdiff_t at;  // byte offset of the first pixel drawn
    int xstep;          // +1 or -1
    bool wide;          // slices along rows, else along columns
    int first;          // pixels of the first slice, >= 1
    int middle;         // whole slices after it, each q or q + 1 pixels
    int last;           // pixels of the slice after those; 0 for none
    int q;              // base length of a whole slice; unused when middle is 0
    // Before each whole slice the accumulator gains `increment`; when it is
    // then above 0 the slice gets q + 1 pixels and it loses `decrement`.
    std::int64_t accumulator, increment, decrement;
};

// Draws the slices with one SDL_MapRGB lookup for each.
void draw_slices(const Slices& s, RgbColor colour);

// Writes `count` pixels along a row from byte offset `at`, moving xstep
// pixels after each, with one lookup: a horizontal line's one run.
void draw_row(std::ptrdiff_t at, int xstep, int count, RgbColor colour);
