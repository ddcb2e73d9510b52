// The traced build's hooks, every one of them: where the drawer tells the
// trace (trace.cpp) what it does. In every other build each is nothing.
#pragma once

#include "raster/scope.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

RASTER_BEGIN
struct Slices;
RASTER_END

#ifdef RASTER_TRACE
// Each run of stores, in drawing order: its first pixel, the bytes from
// one pixel to the next, its pixels and value. Before each whole slice's
// run, the accumulator that decided its length (above 0: q + 1 pixels). A
// sloped line's one division, with the accumulator's start E(0). Where a
// clipped line enters: its first visible step u along the major axis and
// the slice v that step lies in. The walk's state as it is handed over.
// Each drain of the stores (store.h), where it falls among the runs.
void raster_trace_run(const Uint8* p, std::ptrdiff_t step, int count, Uint32 value);
void raster_trace_decision(std::int64_t accumulator);
void raster_trace_division(std::int64_t major, std::int64_t minor, std::int64_t q, std::int64_t r,
                           std::int64_t start);
void raster_trace_entry(std::int64_t step, std::int64_t slice);
void raster_trace_slices(const Slices& s);
void raster_trace_drain();
#define RASTER_TRACE_RUN(p, step, count, value) raster_trace_run(p, step, count, value)
#define RASTER_TRACE_DECISION(accumulator) raster_trace_decision(accumulator)
#define RASTER_TRACE_DIVISION(major, minor, q, r, start) raster_trace_division(major, minor, q, r, start)
#define RASTER_TRACE_ENTRY(step, slice) raster_trace_entry(step, slice)
#define RASTER_TRACE_SLICES(s) raster_trace_slices(s)
#define RASTER_TRACE_DRAIN() raster_trace_drain()
#else
#define RASTER_TRACE_RUN(p, step, count, value) (void)0
#define RASTER_TRACE_DECISION(accumulator) (void)0
#define RASTER_TRACE_DIVISION(major, minor, q, r, start) (void)0
#define RASTER_TRACE_ENTRY(step, slice) (void)0
#define RASTER_TRACE_SLICES(s) (void)0
#define RASTER_TRACE_DRAIN() (void)0
#endif
