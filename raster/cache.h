// The first-level data cache's geometry, as the machine reports it: read
// once a process, for the length of a column's bursts and a diagonal's
// parts (thresholds.h).
// Touches no pixel memory.
#pragma once

#include "raster/scope.h"
#include "raster/thresholds.h"

#include <cstddef>
#include <cstdint>

#include <unistd.h>

RASTER_BEGIN

// glibc's sysconf reads the cache from the processor (CPUID on x86) and
// answers 0 where it cannot; other C libraries lack the names. Without an
// answer, a common cache: 64 sets of 8 ways of 64-byte lines (32 KiB).
inline CacheGeometry read_first_level()
{
    CacheGeometry g = {64, 8, 64};
#if defined(_SC_LEVEL1_DCACHE_SIZE) && defined(_SC_LEVEL1_DCACHE_ASSOC) && defined(_SC_LEVEL1_DCACHE_LINESIZE)
    const long size = sysconf(_SC_LEVEL1_DCACHE_SIZE), ways = sysconf(_SC_LEVEL1_DCACHE_ASSOC),
               line = sysconf(_SC_LEVEL1_DCACHE_LINESIZE);
    // Sets and line of powers of two, as every such cache has, and sizes
    // the packing below holds; anything else is not believed.
    if (ways > 0 && ways < 256 && line > 0 && line <= 4096 && (line & (line - 1)) == 0 && size % (ways * line) == 0) {
        const long sets = size / (ways * line);
        if (sets > 0 && sets < 65536 && (sets & (sets - 1)) == 0)
            g = {int(sets), int(ways), int(line)};
    }
#endif
    return g;
}

// The geometry, read at the first call and kept in one word (sets in the
// low 16 bits, ways in the next 8, then the line's bytes as a shift, and a
// bit that says the word is filled), stored and loaded whole: threads that
// race to fill it write the same word.
inline int first_level_word;

inline CacheGeometry first_level()
{
    int word = __atomic_load_n(&first_level_word, __ATOMIC_RELAXED);
    if (word == 0) {
        const CacheGeometry g = read_first_level();
        word = g.sets | g.ways << 16 | __builtin_ctz(unsigned(g.line)) << 24 | 1 << 30;
        __atomic_store_n(&first_level_word, word, __ATOMIC_RELAXED);
    }
    return {word & 0xFFFF, word >> 16 & 0xFF, 1 << (word >> 24 & 0x1F)};
}

// The fewest trailing zero bits of a pitch at which a line of base length
// q (or less) and pixels of `bytes` bytes can be burst (thresholds.h), 63
// for none. Down a column the rule reads the pitch only through its
// trailing zeros, and fewer of them put a column's lines in more sets,
// holding more lines, and make a burst longer, spanning more bytes across;
// a longer q spans fewer. So below this count no line of q or less, at
// these bytes a pixel, is burst.
inline int fewest_burst_twos(CacheGeometry g, int q, int bytes)
{
    for (int twos = 0; twos < 63; ++twos)
        if (column_burst_for(std::ptrdiff_t(1) << twos, g, q, bytes) > 0)
            return twos;
    return 63;
}

// For pixels of B bytes, 6 bits each: fewest_burst_twos of lines of each
// unrolled q (q = 1 in bits 0-5, and so on), then of lines of q below
// column_burst_q_from, and a bit to say the word is filled; 0 until
// column_burst<B> fills it.
template <int B>
inline int short_lines_word;
static_assert(6 * (column_unrolled_to + 1) <= 30, "the counts and the filled bit fit an int");

// The burst of a line's column stores on this machine (thresholds.h), its
// column runs q pixels of B bytes long: 0 where they are not burst.
template <int B>
inline int column_burst(std::ptrdiff_t pitch, int q)
{
    const CacheGeometry g = first_level();
    if (__atomic_load_n(&short_lines_word<B>, __ATOMIC_RELAXED) == 0) {
        int word = fewest_burst_twos(g, column_burst_q_from - 1, B) << 6 * column_unrolled_to | 1 << 30;
        for (int unrolled = 1; unrolled <= column_unrolled_to; ++unrolled)
            word |= fewest_burst_twos(g, unrolled, B) << 6 * (unrolled - 1);
        __atomic_store_n(&short_lines_word<B>, word, __ATOMIC_RELAXED);
    }
    return column_burst_for(pitch, g, q, B);
}

// True where a line of q and pixels of B bytes is surely not burst at this
// pitch (`fixed`: q, where it is unrolled; else 0), told in a few
// instructions with no call: most lines are short, at a pitch that bursts
// none of their length. False where it cannot tell, and before the word
// is filled.
template <int B, int fixed>
inline bool surely_tight(std::ptrdiff_t pitch, int q)
{
    const int word = __atomic_load_n(&short_lines_word<B>, __ATOMIC_RELAXED);
    const int twos = __builtin_ctzll(std::uint64_t(pitch) | std::uint64_t(1) << 63);
    if constexpr (fixed > 0)
        return twos < (word >> 6 * (fixed - 1) & 0x3F);
    else
        return q < column_burst_q_from && twos < (word >> 6 * column_unrolled_to & 0x3F);
}

// The parts a diagonal run of `count` pixels `step` bytes apart is stored
// in on this machine, a pixel of each in turn (thresholds.h): 1 for in order.
inline int diagonal_parts(std::ptrdiff_t step, int count) { return diagonal_parts_for(step, first_level(), count); }

RASTER_END
