// Pixel stores into pixel memory of 1, 2, 3 or 4 bytes a pixel: the only
// code of the drawer that writes pixels.
#pragma once

#include "raster/cache.h"
#include "raster/hooks.h"
#include "raster/scope.h"
#include "raster/thresholds.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

RASTER_BEGIN

// Every pointer here points at a pixel of the surface: a position is only
// formed for a pixel that is then stored, so no pointer leaves the memory.
// Pixel (x, y) is at byte y * pitch + B * x, B the bytes of a pixel (each
// store's template parameter), whatever the pitch; a pitch that is not a
// multiple of B leaves pixels unaligned, hence copies of bytes.
//
// A run of n pixels may be covered by stores that overlap inside it: each
// store writes whole pixels of the run, the same pixel pattern (target.h),
// and nothing outside. A store of w bytes at a pixel writes w / B whole
// pixels, so only B = 1, 2 and 4, which divide every store's width, take
// stores wider than a pixel.

// Copies v's bytes to p: one store. The builtin, not std::memcpy: with
// _FORTIFY_SOURCE (Debian's hardening flags) memcpy becomes a checked copy,
// which can check nothing here (the compiler never sees the surface's
// size), and through it GCC rebuilt the 32-byte copies of a long fill in
// every round of its loop: long row slices ran 3 times as slow.
template <class T>
RASTER_INLINE void store_bytes(Uint8* p, const T& v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

// The first `width` bytes of the pattern repeated at p: 1 to 4 bytes
// straight from it (3: a 24-bit pixel, two stores), 8, 16 or 32 bytes from
// copies made in a register of that width, so that the compiler emits one
// store (or two 16-byte ones for 32 bytes where there is no AVX); copies
// built lane by lane would go through the stack and stall the store that
// reads them.
typedef Uint32 Pixels4 __attribute__((vector_size(16)));
typedef Uint32 Pixels8 __attribute__((vector_size(32)));

template <int width>
RASTER_INLINE void put(Uint8* p, Uint32 pattern)
{
    if constexpr (width <= 4) {
        __builtin_memcpy(p, &pattern, width);
    } else if constexpr (width == 8) {
        const Uint64 copies = pattern * 0x100000001ull;
        store_bytes(p, copies);
    } else if constexpr (width == 16) {
        const Pixels4 copies = {pattern, pattern, pattern, pattern};
        store_bytes(p, copies);
    } else {
        static_assert(width == 32, "1 to 4, 8, 16 or 32 bytes");
        const Pixels8 copies = {pattern, pattern, pattern, pattern, pattern, pattern, pattern, pattern};
        store_bytes(p, copies);
    }
}

// Fills [p, p + bytes) for bytes in [width, 2 width]: one store of `width`
// bytes at each end, which overlap when the run is shorter than 2 width.
template <int width>
RASTER_INLINE void fill_pair(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern)
{
    put<width>(p, pattern);
    put<width>(p + bytes - width, pattern);
}

// Fills [p, p + bytes) for bytes in [64, 128]: two 32-byte stores at each end.
RASTER_INLINE void fill_quad(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern)
{
    put<32>(p, pattern);
    put<32>(p + 32, pattern);
    put<32>(p + bytes - 64, pattern);
    put<32>(p + bytes - 32, pattern);
}

// Fills [p, p + bytes) for bytes >= 32 with B-byte pixels: one store at each
// end, and between them stores at 32-byte boundaries, so that none of them
// straddles two cache lines. The first boundary is taken on the pixel grid
// from p: when the pitch leaves pixels unaligned the inner stores are
// unaligned too, but they still write whole pixels.
template <int B>
RASTER_INLINE void fill_long(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern)
{
    static_assert(B == 1 || B == 2 || B == 4, "stores wider than a pixel hold whole pixels");
    Uint8* const end = p + bytes;
    put<32>(p, pattern);
    Uint8* a = p + ((32 - (reinterpret_cast<std::uintptr_t>(p) & 31)) & ~std::uintptr_t(B - 1));
    for (; end - a > 128; a += 128) {
        put<32>(a, pattern);
        put<32>(a + 32, pattern);
        put<32>(a + 64, pattern);
        put<32>(a + 96, pattern);
    }
    for (; end - a > 32; a += 32)
        put<32>(a, pattern);
    put<32>(end - 32, pattern);
}

// Fills n >= 1 pixels of B bytes from p (thresholds.h): by the run's bytes,
// or a pixel at a time at 3 bytes a pixel.
template <int B>
RASTER_INLINE void fill_any(Uint8* p, int n, Uint32 pattern)
{
    const std::ptrdiff_t bytes = B * std::ptrdiff_t(n);
    if constexpr (B == 3) {
        for (std::ptrdiff_t i = 0; i < bytes; i += 3)
            put<3>(p + i, pattern);
    } else {
        if (bytes >= row_pair_32_from)
            fill_long<B>(p, bytes, pattern);
        else if (bytes >= row_pair_16_from)
            fill_pair<16>(p, bytes, pattern);
        else if (bytes >= row_pair_8_from)
            fill_pair<8>(p, bytes, pattern);
        else if (B < 4 && bytes >= 4)
            fill_pair<4>(p, bytes, pattern);
        else if (B < 2 && bytes >= 2)
            fill_pair<2>(p, bytes, pattern);
        else
            put<B>(p, pattern);
    }
}

// Writes `count` pixels along a row from p, moving xstep (+1 or -1) pixels
// after each. Every one of them lies on the surface.
template <int B>
RASTER_INLINE void store_row(Uint8* p, int xstep, int count, Uint32 pattern)
{
    RASTER_TRACE_RUN(p, B * xstep, count, pattern);
    fill_any<B>(xstep > 0 ? p : p - B * std::ptrdiff_t(count - 1), count, pattern);
}

// Writes `count` >= 1 pixels from p, each `step` bytes on from the one
// before: a diagonal line's one run, in order or in parts a pixel of each
// at a time, by thresholds.h's rule. All lie on the surface.
template <int B>
RASTER_INLINE void store_strided(Uint8* p, std::ptrdiff_t step, int count, Uint32 pattern)
{
    RASTER_TRACE_RUN(p, step, count, pattern);
    const int parts = diagonal_parts(step, count);
    if (parts > 1) {
        // Part k's `each` pixels from k * apart bytes on; the pixels left
        // over follow the last part's, in order.
        const int each = count / parts, left_over = count - parts * each;
        const std::ptrdiff_t apart = each * step;
        Uint8* const last = p + (parts - 1) * apart;
        for (int i = 0; i < each; ++i, p += step)
            for (int k = 0; k < parts; ++k)
                put<B>(p + k * apart, pattern);
        for (int i = 0; i < left_over; ++i)
            put<B>(last + (each + i) * step, pattern);
        return;
    }
    for (; count > 0; --count, p += step)
        put<B>(p, pattern);
}

// Waits (on x86) until every store before it has reached the cache: the
// end of a burst of column stores.
inline void drain_stores()
{
    RASTER_TRACE_DRAIN();
#if defined(__x86_64__) && !defined(RASTER_PORTABLE)
    asm volatile("mfence" ::: "memory");
#endif
}

// Fills `count` >= 1 pixels down a column from p, `pitch` bytes apart, tight.
template <int B>
RASTER_INLINE void fill_column(Uint8* p, std::ptrdiff_t pitch, int count, Uint32 pattern)
{
    for (int i = 0; i < count; ++i)
        put<B>(p + i * pitch, pattern);
}

// Fills `count` >= 1 pixels down a column from p, `pitch` bytes apart, in
// bursts of `burst` >= 1 stores, the stores drained after each; `left`, the
// stores before the next drain, comes from the line's runs before this one
// and goes on to the next. Every store of a tall line misses the cache on a
// line of its own, so tall lines are bound by the lines in flight, not by
// instructions: where a column's lines fall in few sets, the stores of a
// tight loop want more lines at once than those sets hold, and lines are
// evicted before their stores leave (docs/performance.md). A burst bounds
// the lines wanted at once, however long the memory takes to bring them.
template <int B>
RASTER_INLINE void burst_column(Uint8* p, std::ptrdiff_t pitch, int count, int burst, int& left, Uint32 pattern)
{
    for (;;) {
        put<B>(p, pattern);
        if (--left <= 0) {
            drain_stores();
            left = burst;
        }
        if (--count <= 0)
            return;
        p += pitch;
    }
}

// Writes `count` >= 1 pixels down a column from p, a run of its own (a
// vertical line's), by thresholds.h's rule; all lie on the surface.
template <int B>
RASTER_INLINE void store_column(Uint8* p, std::ptrdiff_t pitch, int count, Uint32 pattern)
{
    RASTER_TRACE_RUN(p, pitch, count, pattern);
    const int burst = column_burst<B>(pitch, count);
    int left = burst;
    if (burst > 0)
        burst_column<B>(p, pitch, count, burst, left, pattern);
    else
        fill_column<B>(p, pitch, count, pattern);
}

RASTER_END
