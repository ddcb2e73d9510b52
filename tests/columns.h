// The pitches at which this machine's column rule (raster/thresholds.h)
// bursts a line's stores, and the base lengths at which it changes there,
// and one at which it stores diagonals in parts: read from the same
// geometry and the same functions as the drawer's, so that the tests draw
// at and either side of whatever this machine's rule is.
#pragma once

#include "raster/cache.h"
#include "raster/thresholds.h"

#include <climits>
#include <iterator>
#include <vector>

// The pitch whose columns fall in `sets` sets of the first-level cache (a
// power of two, at most its sets).
inline int pitch_of_column_sets(int sets)
{
    const CacheGeometry g = first_level();
    return g.sets * g.line / sets;
}

// A burst pitch of each kind: a column in one set, in four, and in the
// fewest sets that hold column_lines_in_flight lines (burst from
// column_burst_q_from on), where this cache has them.
inline std::vector<int> burst_pitches()
{
    const CacheGeometry g = first_level();
    std::vector<int> pitches = {pitch_of_column_sets(1)};
    if (g.sets >= 4)
        pitches.push_back(pitch_of_column_sets(4));
    for (int sets = 1; sets <= g.sets; sets *= 2)
        if (sets * g.ways >= column_lines_in_flight) {
            if (sets * g.ways < 2 * column_lines_in_flight && sets != 4 && sets != 1)
                pitches.push_back(pitch_of_column_sets(sets));
            break;
        }
    return pitches;
}

// The longest burst at this pitch (a vertical line's), 0 for none.
inline int longest_burst(int pitch) { return column_burst_for(pitch, first_level(), INT_MAX, 1); }

// The burst of a sloped line of base length q and pixels of `bytes` bytes
// at this pitch, 0 for none.
inline int burst_of(int pitch, int q, int bytes) { return column_burst_for(pitch, first_level(), q, bytes); }

// The base lengths q at which a column's stores change at this pitch for
// pixels of `bytes` bytes: the unrolled lengths' everywhere; each q at
// which the rule starts or stops bursting; the first q above a burst,
// drained inside its slices.
inline std::vector<int> column_thresholds_at(int pitch, int bytes)
{
    std::vector<int> t(std::begin(column_thresholds), std::end(column_thresholds));
    const int longest = longest_burst(pitch);
    for (int q = 2; q <= longest + 1; ++q)
        if ((burst_of(pitch, q - 1, bytes) > 0) != (burst_of(pitch, q, bytes) > 0))
            t.push_back(q);
    if (longest > 0)
        t.push_back(longest + 1);
    return t;
}

// The least base length whose lines are burst at this pitch, pixels of
// `bytes` bytes, if it is unrolled (up to column_unrolled_to), else 0.
inline int least_unrolled_burst(int pitch, int bytes)
{
    for (int q = 1; q <= column_unrolled_to; ++q)
        if (burst_of(pitch, q, bytes) > 0)
            return q;
    return 0;
}

// A pitch at which this machine stores long diagonals of B-byte pixels,
// both ways, in parts (a column's in one set, the pixel's bytes on or
// back), 0 where its cache stores none so.
inline int diagonal_parts_pitch(int B)
{
    const CacheGeometry g = first_level();
    const int pitch = pitch_of_column_sets(1);
    return diagonal_parts_for(pitch + B, g, INT_MAX) > 1 && diagonal_parts_for(pitch - B, g, INT_MAX) > 1 ? pitch
                                                                                                          : 0;
}

// The run lengths at which a diagonal's parts change at that pitch, from
// in order to the most parts, then the longest run of the most parts with
// no more pixels in each than at the last of those, so the most left over.
inline std::vector<int> diagonal_lengths_at(int pitch, int B)
{
    const CacheGeometry g = first_level();
    const int most = diagonal_parts_for(pitch + B, g, INT_MAX);
    std::vector<int> t;
    for (int n = 2; t.empty() || diagonal_parts_for(pitch + B, g, t.back()) < most; ++n)
        if (diagonal_parts_for(pitch + B, g, n) != diagonal_parts_for(pitch + B, g, n - 1))
            t.push_back(n);
    t.push_back(t.back() + most - 1);
    return t;
}
