// The lengths, and the pitch, at which the drawer changes how it stores a
// run, and the rule that chooses by them: its one statement, which the
// other files point to.
#pragma once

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
//   line). At 3
//   bytes a pixel no wider store holds whole pixels: every row run is
//   stored a pixel at a time;
// - down a column, for q up to column_unrolled_to, q unrolled stores and
//   one more where the slice has q + 1 pixels, unpaced at any pitch (a
//   q = 4 slice of 5 pixels is unrolled); for a larger q, q stores and one
//   more at the slice's last pixel: where column runs go out in bursts
//   (below) and q is at most a burst, tight, the stores drained whenever a
//   burst's have gone since the last drain, across slices; otherwise the
//   first q through fill_column.
// fill_column takes those q pixels, and every other column run (end slices,
// vertical lines) by its pixel count n: where the pitch is a multiple of
// paced_pitch bytes (a column's lines in 4 first-level sets or fewer), runs
// of a burst's length and more go out in bursts, the stores drained after
// each (one_set_burst stores where the pitch is a multiple of
// one_set_pitch, a column in one set; else few_sets_burst), shorter runs at
// one store every 5 cycles; at other pitches runs from paced_column_from
// pixels on at one store every 5 cycles, shorter ones tight. Only x86
// builds pace and drain (store.h), not the portable one; why, in
// docs/performance.md. None of the column rule depends on the depth.
constexpr int row_pair_8_from = 8, row_pair_16_from = 16, row_pair_32_from = 32, row_quad_from = 64,
              row_long_from = 128;  // bytes
constexpr int row_thresholds[] = {row_pair_8_from, row_pair_16_from, row_pair_32_from, row_quad_from,
                                  row_long_from};
constexpr int row_two_rare = 8;  // whole slices a line for each extra pixel, at least, at q = 2

constexpr int column_unrolled_to = 4, paced_column_from = 16, one_set_burst = 16, few_sets_burst = 32;
// Each length once (the tests name a surface by it): one_set_burst is
// paced_column_from.
static_assert(one_set_burst == paced_column_from);
constexpr int column_thresholds[] = {2, 3, 4, column_unrolled_to + 1, paced_column_from, few_sets_burst};
constexpr int paced_pitch = 1024, one_set_pitch = 4096;
