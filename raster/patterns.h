// The run lengths, and the pitch, at which the drawer changes how it
// stores a run.
#pragma once

// Every choice between store patterns by a run's length or the surface's
// pitch in walk.cpp and store.h is made at one of these, so that the tests,
// which must draw runs at and either side of each, derive their surfaces
// from the names below.

// Row slices by base length q: a pair of 4-byte stores below the first of
// these, then from each on a pair of 8-, 16- or 32-byte stores, four 32-byte
// stores, and the long fill (store.h's fill_any chooses at the first three
// for a run of any length).
constexpr int row_pair_8_from = 2, row_pair_16_from = 4, row_pair_32_from = 8, row_quad_from = 16,
              row_long_from = 32;
constexpr int row_thresholds[] = {row_pair_8_from, row_pair_16_from, row_pair_32_from, row_quad_from,
                                  row_long_from};

// Column slices by base length q: unrolled stores up to column_unrolled_to,
// a loop above; a column run of paced_column_from pixels and more is paced
// at one store every 2 cycles. Where the pitch is a multiple of paced_pitch
// bytes, every column run that is not unrolled is paced at one store every
// 5 cycles, whatever its length; whole slices of at most column_unrolled_to
// pixels keep their unrolled stores at any pitch.
constexpr int column_unrolled_to = 4, paced_column_from = 16;
constexpr int column_thresholds[] = {2, 3, 4, column_unrolled_to + 1, paced_column_from};
constexpr int paced_pitch = 1024;
