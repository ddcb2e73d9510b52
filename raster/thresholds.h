// The lengths, and the cache geometry, at which the drawer changes how it
// stores a run, and the rule that chooses by them: its one statement, which
// the other files point to.
#pragma once

#include "raster/scope.h"

#include <cstddef>
#include <cstdint>

// Every choice between store patterns in walk.cpp and store.h is made at
// one of these, so that the tests, which must draw runs at and either side
// of each, derive their surfaces from the names below. Store names count
// bytes: a pair of 8-byte stores, put<32>, fill_pair<16>.
//
// The rule. A sloped line's whole slices have q or q + 1 pixels, q its base
// length, so walk.cpp chooses their stores once a line, by q alone:
// - along a row, by q's bytes (q times the bytes of a pixel): from
//   row_pair_8_from bytes on a pair of 8-byte stores, from row_pair_16_from
//   a pair of 16-byte ones, from row_pair_32_from a pair of 32-byte ones,
//   from row_quad_from four 32-byte stores, from row_long_from the long
//   fill; below 8 bytes the pair of the widest store of 4 bytes or less
//   that q's bytes reach (q = 1 at 4 bytes a pixel). Each covers q and
//   q + 1 pixels (the table is in docs/run-slice.md), but at q = 1 the
//   pair is one store, of the pixel or of the slice's two at once; and at
//   q = 2 where fewer than one whole slice in row_two_rare gets the extra
//   pixel (row_two_rare r < m, m the minor length), a slice of two pixels
//   is one store of both and one of three the pair of two-pixel stores
//   (a branch on the extra pixel, mostly right on such a line). An end
//   slice takes the pair of half that width where it fits, else the fill
//   of its own bytes (fill_any, at the same thresholds, as a horizontal
//   line). At 3 bytes a pixel no wider store holds whole pixels: every
//   row run is stored a pixel at a time;
// - down a column, for q up to column_unrolled_to, q unrolled stores and
//   one more where the slice has q + 1 pixels (a q = 4 slice of 5 pixels is
//   unrolled); for a larger q, q stores in a loop and one at the last
//   pixel, or, where a whole slice is longer than a burst (below), a store
//   for each of its q or q + 1 pixels.
// Down a column, a line's stores (its end slices, its whole slices, a
// vertical line's one run) go out in bursts of column_burst_for(pitch,
// cache, q, B) stores, the stores drained after each, the count carried from
// run to run along the line: inside the run for end slices, vertical lines
// and whole slices of q above column_unrolled_to and above a burst, else
// after the whole slice that completes a burst (which so runs up to q
// stores over; draining inside slices of more than half a burst instead
// measured no faster, docs/performance.md). Which of the three a line
// takes is chosen once a line, by its pitch, its q and the cache, so that
// a line whose stores are not burst tests nothing for it a slice. A burst
// is (k + 1) * ways stores, where the column's lines fall in k sets of the
// first-level data cache (column_sets; ways and sets as the machine
// reports them, cache.h), so that those sets hold k * ways lines:
// - below column_lines_in_flight lines, every such line is burst;
// - from column_lines_in_flight lines, lines of q from column_burst_q_from
//   on and vertical lines of as many pixels are burst, shorter ones not;
// - from twice column_lines_in_flight lines, none is;
// - and a sloped line only while a burst's stores stay within a line's
//   width along x: it moves a pixel along x every q or q + 1 rows, so a
//   burst of N stores of B-byte pixels spans about N * B / q bytes across,
//   and where that reaches a line (N * B >= q * line) its stores also fall
//   in the sets beside the column's, which hold them; drains then only
//   cost. (Measured side by side: slices of 1 to 3 pixels at 5120 bytes a
//   row, and of 1 at 4096, ran slower drained, those of 4 at both and of 2
//   and 3 at 4096 faster.) A vertical line that short is shorter than a
//   burst, so no vertical line changes by it.
// A line that is not burst stores every column run tight, never drained.
// Only x86 builds drain (store.h), not the portable one; why, in
// docs/performance.md. Only the last condition depends on the depth.
// Along a diagonal, a line's one run steps a row and a pixel at a time;
// its pixels fall in a column's sets and move on to the next set every
// line / B rows or so, so a run stored in order wants diagonal_set_lines
// lines of one set in a row (docs/run-slice.md derives it). Where that is
// more than the ways, a run is stored in diagonal_parts_for parts, a pixel
// of each in turn, the last part followed by the pixels left over: as
// many parts as take sets that hold twice column_lines_in_flight lines
// (the column rule's bound from which a column is stored tight), but none
// shorter than diagonal_set_lines, so that each part starts in a set of
// its own; a run too short for two such parts, any other run, and one
// whose step is a multiple of a line (a column's, in one set's lines
// however long) are stored a pixel at a time in order.
constexpr int row_pair_8_from = 8, row_pair_16_from = 16, row_pair_32_from = 32, row_quad_from = 64,
              row_long_from = 128;  // bytes
constexpr int row_thresholds[] = {row_pair_8_from, row_pair_16_from, row_pair_32_from, row_quad_from,
                                  row_long_from};
constexpr int row_two_rare = 8;  // whole slices a line for each extra pixel, at least, at q = 2

constexpr int column_unrolled_to = 4;
// The lines a tight column's stores want at once (docs/performance.md):
// no interface reports it, so it is measured, not read.
constexpr int column_lines_in_flight = 96, column_burst_q_from = 32;
// The unrolled lengths' thresholds, at every pitch; a burst pitch has more
// (tests/columns.h).
constexpr int column_thresholds[] = {2, 3, 4, column_unrolled_to + 1};

RASTER_BEGIN

// Whether a line of q = 2, remainder r over minor length m, gets its extra
// pixels rarely enough for one store a two-pixel slice: r / m below
// 1 / row_two_rare, so r and m may come scaled alike (the accumulator's
// 2r and 2m).
constexpr bool extra_pixels_rare(std::int64_t r, std::int64_t m) { return row_two_rare * r < m; }

// A first-level data cache: `sets` sets of `ways` lines of `line` bytes,
// sets and line powers of two.
struct CacheGeometry {
    int sets, ways, line;
};

// The sets a column's lines fall in: pixel (x, y) is in set
// (y * pitch + B * x) / line mod sets, so down a column the set steps by
// pitch / line modulo sets, through sets * line / gcd(pitch, sets * line)
// of them (all of them when the pitch is no multiple of a line). Shifts,
// not a division: every tall line asks, the shortest too.
constexpr int column_sets(std::ptrdiff_t pitch, CacheGeometry g)
{
    if (pitch <= 0)
        return g.sets;
    // gcd(pitch / line, sets) is 2 to the power of the fewer trailing
    // zeros; `twos` is below 0 when the pitch is no multiple of a line.
    const int twos = __builtin_ctzll(std::uint64_t(pitch)) - __builtin_ctz(unsigned(g.line));
    const int all = __builtin_ctz(unsigned(g.sets));
    return twos < 0 ? g.sets : g.sets >> (twos < all ? twos : all);
}

// The burst of a line of `bytes`-byte pixels whose column runs are q
// pixels long (its base length, or a vertical line's length), 0 for none.
constexpr int column_burst_for(std::ptrdiff_t pitch, CacheGeometry g, int q, int bytes)
{
    const int lines = column_sets(pitch, g) * g.ways;
    if (lines >= 2 * column_lines_in_flight || (lines >= column_lines_in_flight && q < column_burst_q_from))
        return 0;
    const int burst = lines + g.ways;
    return std::int64_t(burst) * bytes < std::int64_t(q) * g.line ? burst : 0;
}

// The lines of one set that a run of pixels `step` bytes apart wants in a
// row, 0 where its step is a multiple of a line. The step is a multiple
// of a line, s0, plus an offset e of less than half a line either way
// (B bytes along a diagonal): the run's pixels cycle through the
// column_sets(s0) sets of a column at s0, coming back to each after as
// many pixels, e bytes * sets on from the last one there, so that each set
// holds line / (e * sets) pixels in turn, each on a line of its own.
constexpr int diagonal_set_lines(std::ptrdiff_t step, CacheGeometry g)
{
    std::ptrdiff_t e = step & (g.line - 1);
    if (e >= g.line / 2)
        e -= g.line;
    if (e == 0)
        return 0;
    const std::ptrdiff_t spread = (e < 0 ? -e : e) * column_sets(step - e, g);
    return int((g.line + spread - 1) / spread);
}

// The parts a run of `count` pixels `step` bytes apart is stored in, a
// pixel of each in turn (the rule above): 1 for in order.
constexpr int diagonal_parts_for(std::ptrdiff_t step, CacheGeometry g, int count)
{
    const int lines = diagonal_set_lines(step, g);
    if (lines <= g.ways || count / lines < 2)
        return 1;
    const int most = (2 * column_lines_in_flight + g.ways - 1) / g.ways;
    return count / lines < most ? count / lines : most;
}

RASTER_END
