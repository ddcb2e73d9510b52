// The traced drawer's report: each run of stores as it is made, and what the
// drawer computed for the line. Only in the traced build (raster_trace); the
// drawer reports through the hooks of hooks.h.
#pragma once

#include "raster/walk.h"

#include <cstdint>
#include <vector>

// One run of stores: `count` pixels from (x, y), each (step_x, step_y) on
// from the one before, in screen's pixels.
struct TracedRun {
    int x, y, step_x, step_y, count;
    Uint32 value;
    bool decided;              // a whole slice, whose length the accumulator decided
    std::int64_t accumulator;  // its value then, after the gain: above 0 gave q + 1
};

// What the drawer did since begin_traced_line(): every run of stores, in
// drawing order, however many lines were drawn; and what it computed for the
// last line, each part only if that line got so far (a line off the surface
// or a straight one is not divided).
struct TracedLine {
    std::vector<TracedRun> runs;
    bool divided;
    std::int64_t major, minor, q, r, start;  // major = q minor + r; start is E(0)
    bool entered;                            // clipped: the walk began part-way
    std::int64_t entry_step, entry_slice;    // u of the first visible pixel, and its slice v
    bool walked;
    Slices slices;            // as handed to the slice walk
    std::vector<int> drains;  // for each drain of the stores, the runs made by then
};

void begin_traced_line();
const TracedLine& traced_line();
