// The first-level data cache's geometry, as the machine reports it: read
// once a process, for the length of a column's bursts and a diagonal's
// parts (thresholds.h).
// Touches no pixel memory.
#pragma once

#include "raster/scope.h"
#include "raster/thresholds.h"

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

// The burst of a line's column stores on this machine (thresholds.h), its
// column runs q pixels long: 0 where they are not burst.
inline int column_burst(std::ptrdiff_t pitch, int q) { return column_burst_for(pitch, first_level(), q); }

// The parts a diagonal run of `count` pixels `step` bytes apart is stored
// in on this machine, a pixel of each in turn (thresholds.h): 1 for in order.
inline int diagonal_parts(std::ptrdiff_t step, int count) { return diagonal_parts_for(step, first_level(), count); }

RASTER_END
