// The slice walk: one colour value a slice (looked up, for the demo's
// draw_line, or given beforehand, for the library), then the slice's pixels
// with no decision inside it.
//
// A whole slice is q or q + 1 pixels, so once per line the walk is
// specialised for q, by the rule thresholds.h states: along a row, a fixed
// set of overlapping stores covers the slice, and the end slices, q / 2 or
// q / 2 + 1 pixels, take the set of half the width; down a column, q stores
// and one more at the slice's last pixel, which is the q-th again when
// there is no extra pixel (a store a pixel in a slice longer than a burst
// of column stores). The extra pixel becomes an offset computed after the
// slice's value is had, so only the position, the accumulator and the
// count have to survive the call; the shortest slices (a row's of q = 1, a
// column's of q up to column_unrolled_to) branch on it instead, each pixel
// stored once. The table is in docs/run-slice.md.
#include "raster/walk.h"
#include "raster/scope.h"
#include "raster/store.h"
#include "raster/thresholds.h"

// Row walks from row_pair_32_from bytes on store 32 bytes at a time; where
// the processor has AVX2 that is one store. They are compiled twice, with
// AVX2 and without, and the processor is asked which to take once a line (a
// load and a test): no ifunc, whose resolver Clang makes a global symbol
// even of an internal function. The portable build is the other stores'
// test, and the traced one reports runs, not stores, so neither needs both.
#if defined(__x86_64__) && !defined(RASTER_PORTABLE) && !defined(RASTER_TRACE)
#define WITH_AVX2 __attribute__((target("avx2")))
#define HAS_AVX2() __builtin_cpu_supports("avx2")
#else
#define WITH_AVX2
#define HAS_AVX2() false
#endif

RASTER_BEGIN

namespace {

// Row fills of `bytes` bytes from p, each for a range of lengths, on pixels
// of B bytes. `end` names the fill of an unclipped line's end slices: the
// pair of stores of that many bytes, 0 for a single pixel, -1 for the fill
// of any length.
template <int B, int width>
struct Pair {  // [width, 2 width] bytes
    static constexpr int end = width == B ? 0 : width / 2;
    // The pair of one-pixel stores is used for q = 1 alone (below the next
    // pair's threshold), so its slices' lengths are known: 0 for the fills
    // of a range of q.
    static constexpr int q = width == B ? 1 : 0;
    RASTER_INLINE static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern)
    {
        fill_pair<width>(p, bytes, pattern);
    }
};
struct Quad {  // [64, 128] bytes
    static constexpr int end = 32, q = 0;
    RASTER_INLINE static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern) { fill_quad(p, bytes, pattern); }
};
template <int B>
struct Long {  // 32 bytes and more
    static constexpr int end = -1, q = 0;
    RASTER_INLINE static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern) { fill_long<B>(p, bytes, pattern); }
};
template <int B>
struct Each {  // any length, a pixel at a time (at 3 bytes a pixel)
    static constexpr int end = -1, q = 0;
    RASTER_INLINE static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 pattern)
    {
        fill_any<B>(p, int(bytes / B), pattern);
    }
};

// Along a row of B-byte pixels, xstep +1 or -1. A slice's position is its
// first drawn pixel, so a leftward slice is positioned at its rightmost
// pixel.
template <int B, int xstep, class Fill>
struct Row {
    std::ptrdiff_t pitch, short_bytes, slice_step;  // slice_step: q = 1's last pixel to the next slice

    Row(const Slices& s, std::ptrdiff_t pitch)
        : pitch(pitch), short_bytes(B * std::ptrdiff_t(s.q)), slice_step(pitch + B * xstep) {}

    // An end slice of an unclipped line has q / 2 or q / 2 + 1 pixels, which
    // the fill of half the width covers; a clipped line's may have any.
    RASTER_INLINE void end_slice(Uint8* p, int n, Uint32 pattern) const
    {
        const std::ptrdiff_t bytes = B * std::ptrdiff_t(n);
        if (Fill::end > 0 && bytes >= Fill::end && bytes <= 2 * Fill::end) {
            RASTER_TRACE_RUN(p, B * xstep, n, pattern);
            fill_pair<(Fill::end > 0 ? Fill::end : B)>(xstep > 0 ? p : p + B - bytes, bytes, pattern);
        } else if (Fill::end == 0 && n == 1) {
            RASTER_TRACE_RUN(p, B * xstep, n, pattern);
            put<B>(p, pattern);
        } else {
            store_row<B>(p, xstep, n, pattern);
        }
    }

    RASTER_INLINE Uint8* after_end(Uint8* p, int n) const { return p + B * xstep * std::ptrdiff_t(n) + pitch; }

    // `extra` is -1 for a slice of q + 1 pixels, else 0.
    RASTER_INLINE Uint8* whole_slice(Uint8* p, std::ptrdiff_t extra, Uint32 pattern) const
    {
        if constexpr (Fill::q == 1) {
            // One pixel or two, in one store chosen by a branch (walk).
            RASTER_TRACE_RUN(p, B * xstep, 1 - int(extra), pattern);
            if (extra != 0) {
                put<2 * B>(xstep > 0 ? p : p - B, pattern);
                return p + B * xstep + slice_step;
            }
            put<B>(p, pattern);
            return p + slice_step;
        } else {
            const std::ptrdiff_t bytes = short_bytes + (B & extra);
            RASTER_TRACE_RUN(p, B * xstep, int(bytes / B), pattern);
            Fill::fill(xstep > 0 ? p : p + B - bytes, bytes, pattern);
            return p + xstep * bytes + pitch;
        }
    }
};

// Down a column of B-byte pixels; `fixed` is q when the stores are
// unrolled, else 0 (thresholds.h).
template <int B, int fixed>
struct Column {
    std::ptrdiff_t pitch, side, whole_step, last_pixel;  // side: one pixel along x
    int q;
    // The line's bursts (column_burst), 0 without: slices of at most a
    // burst are stored tight and the stores drained after the slice that
    // completes a burst, longer ones drained inside; either way a burst
    // spans slices, which follow one another down the same sets.
    int burst;
    mutable int left;  // stores before the next drain

    Column(const Slices& s, std::ptrdiff_t pitch)
        : pitch(pitch), side(B * s.xstep), whole_step(pitch * s.q + side), last_pixel(pitch * (s.q - 1)),
          q(s.q), burst(fixed == 0 ? column_burst(pitch, s.q) : 0), left(burst) {}

    RASTER_INLINE void end_slice(Uint8* p, int n, Uint32 pattern) const
    {
        RASTER_TRACE_RUN(p, pitch, n, pattern);
        if (fixed == 0 && burst > 0)
            burst_column<B>(p, pitch, n, burst, left, pattern);
        else
            fill_column<B>(p, pitch, n, pattern);
    }

    RASTER_INLINE Uint8* after_end(Uint8* p, int n) const { return p + pitch * n + side; }

    RASTER_INLINE Uint8* whole_slice(Uint8* p, std::ptrdiff_t extra, Uint32 pattern) const
    {
        const std::ptrdiff_t one_more = pitch & extra;
        RASTER_TRACE_RUN(p, pitch, q - int(extra), pattern);
        if (fixed > 0) {
            // Each pixel once: the extra one behind a branch (walk).
            for (int i = 0; i < fixed; ++i)
                put<B>(p + i * pitch, pattern);
            if (extra != 0) {
                put<B>(p + fixed * pitch, pattern);
                return p + whole_step + pitch;
            }
            return p + whole_step;
        }
        if (burst > 0 && q > burst) {
            burst_column<B>(p, pitch, q - int(extra), burst, left, pattern);
            return p + whole_step + one_more;
        }
        for (int i = 0; i < q; ++i)
            put<B>(p + i * pitch, pattern);
        put<B>(p + last_pixel + one_more, pattern);
        if (burst > 0) {
            left -= q + 1;
            if (left <= 0) {
                drain_stores();
                left = burst;
            }
        }
        return p + whole_step + one_more;
    }
};

// Moves the negated accumulator over one whole slice and returns the
// slice's mask: -1 when it gets q + 1 pixels, else 0. Both next values come
// from this one at once and the difference picks one, so the accumulator's
// chain is two steps a slice. The negated accumulator is never below 0
// (walk.h) and neither is the gain, so "the difference is below 0" is the
// borrow of their unsigned subtraction, which x86's sbb spreads into the
// mask in one instruction where the compilers would take three; elsewhere
// the sign bit is spread (>> of a negative value is an arithmetic shift in
// GCC and Clang, and in C++20 by definition).
RASTER_INLINE std::ptrdiff_t next_slice(std::int64_t& negated, std::int64_t gain, std::int64_t loss_less_gain)
{
    const std::int64_t lost = negated + loss_less_gain;
#if defined(__x86_64__) && !defined(RASTER_PORTABLE)
    std::ptrdiff_t extra;
    asm("sub %[gain], %[negated]\n\tsbb %[extra], %[extra]\n\tcmovb %[lost], %[negated]"
        : [negated] "+r"(negated), [extra] "=&r"(extra)
        : [gain] "r"(gain), [lost] "r"(lost)
        : "cc");
    return extra;
#else
    const std::int64_t kept = negated - gain;
    negated = kept < 0 ? lost : kept;
    return kept >> 63;
#endif
}

template <class Shape, class Colour>
RASTER_INLINE void walk(const Target& t, const Slices& s, Colour colour)
{
    const Shape shape(s, t.pitch);

    // The next slice's position is formed only when there is a next slice;
    // whole slices are always followed by the last one.
    Uint8* p = t.origin + s.at;
    shape.end_slice(p, s.first, colour());
    if (s.last == 0)
        return;
    p = shape.after_end(p, s.first);
    // Whether a slice gets q + 1 pixels is computed, not branched on
    // (next_slice), so the accumulator never waits on a misprediction. The
    // shortest slices then branch on that mask for their extra pixel: a
    // store a pixel, and where the branch is predicted (a line's slices
    // repeat a pattern) the positions run ahead of the accumulator; where
    // it is not, a misprediction costs the stores behind it, not the
    // accumulator. Side by side this beat the position computed from the
    // mask both on lines of one slope and on the fan frame's mixed ones.
    const std::int64_t gain = s.gain, loss_less_gain = s.loss - s.gain;
    std::int64_t negated = -s.accumulator;
    auto whole_slice = [&]() __attribute__((always_inline)) {
        const Uint32 value = colour();
        RASTER_TRACE_DECISION(gain - negated);
        const std::ptrdiff_t extra = next_slice(negated, gain, loss_less_gain);
        p = shape.whole_slice(p, extra, value);
    };
    // Two slices a round, so one loop branch for every two lookups: with
    // slices of two or three pixels, the branches around each call are a
    // good part of a slice's cost.
    for (int pairs = s.whole / 2; pairs > 0; --pairs) {
        whole_slice();
        whole_slice();
    }
    if (s.whole % 2 != 0)
        whole_slice();
    shape.end_slice(p, s.last, colour());
}

// The row walks whose stores are 32 bytes wide, and a straight row's run,
// each compiled for both kinds of store, each a function of its own: inlined,
// they would weigh on the short slices' walks beside them.
template <int B, class Colour>
struct WideWalks {
    template <class Shape>
    __attribute__((noinline)) static void plain(const Target& t, const Slices& s, Colour c)
    {
        walk<Shape>(t, s, c);
    }
    template <class Shape>
    __attribute__((noinline)) WITH_AVX2 static void avx2(const Target& t, const Slices& s, Colour c)
    {
        walk<Shape>(t, s, c);
    }
    template <class Shape>
    static void run(const Target& t, const Slices& s, Colour c)
    {
        if (HAS_AVX2())
            avx2<Shape>(t, s, c);
        else
            plain<Shape>(t, s, c);
    }

    __attribute__((noinline)) static void row_plain(Uint8* p, int xstep, int count, Uint32 pattern)
    {
        store_row<B>(p, xstep, count, pattern);
    }
    __attribute__((noinline)) WITH_AVX2 static void row_avx2(Uint8* p, int xstep, int count, Uint32 pattern)
    {
        store_row<B>(p, xstep, count, pattern);
    }
    static void row(Uint8* p, int xstep, int count, Uint32 pattern)
    {
        if (HAS_AVX2())
            row_avx2(p, xstep, count, pattern);
        else
            row_plain(p, xstep, count, pattern);
    }
};

// Below 8 bytes of q: the pair of `width`-byte stores from `width` bytes on,
// the narrower ones below, down to the pair of one-pixel stores.
template <int B, int xstep, int width, class Colour>
RASTER_INLINE void walk_short_row(const Target& t, const Slices& s, Colour c, std::ptrdiff_t q_bytes)
{
    if constexpr (width > B) {
        if (q_bytes >= width)
            walk<Row<B, xstep, Pair<B, width>>>(t, s, c);
        else
            walk_short_row<B, xstep, width / 2>(t, s, c, q_bytes);
    } else {
        walk<Row<B, xstep, Pair<B, B>>>(t, s, c);
    }
}

// A function for each kind of slice, as each line takes one: the compiler
// lays each out for its own loop.
template <int B, int xstep, class Colour>
__attribute__((noinline)) void walk_row(const Target& t, const Slices& s, Colour c)
{
    if constexpr (B == 3) {
        walk<Row<B, xstep, Each<B>>>(t, s, c);
    } else {
        using W = WideWalks<B, Colour>;
        // A whole slice has q or q + 1 pixels: each fill covers [b, 2b] bytes
        // from its threshold b on, so it holds up to the next one.
        static_assert(2 * row_pair_8_from >= row_pair_16_from && 2 * row_pair_16_from >= row_pair_32_from &&
                      2 * row_pair_32_from >= row_quad_from && 2 * row_quad_from >= row_long_from);
        const std::ptrdiff_t q_bytes = B * std::ptrdiff_t(s.q);
        if (q_bytes >= row_long_from)
            W::template run<Row<B, xstep, Long<B>>>(t, s, c);
        else if (q_bytes >= row_quad_from)
            W::template run<Row<B, xstep, Quad>>(t, s, c);
        else if (q_bytes >= row_pair_32_from)
            W::template run<Row<B, xstep, Pair<B, 32>>>(t, s, c);
        else if (q_bytes >= row_pair_16_from)
            walk<Row<B, xstep, Pair<B, 16>>>(t, s, c);
        else if (q_bytes >= row_pair_8_from)
            walk<Row<B, xstep, Pair<B, 8>>>(t, s, c);
        else
            walk_short_row<B, xstep, 4>(t, s, c, q_bytes);
    }
}

template <int B, class Colour>
__attribute__((noinline)) void walk_column(const Target& t, const Slices& s, Colour c)
{
    static_assert(column_unrolled_to == 4, "one case for each unrolled length");
    switch (s.q) {
    case 1: walk<Column<B, 1>>(t, s, c); break;
    case 2: walk<Column<B, 2>>(t, s, c); break;
    case 3: walk<Column<B, 3>>(t, s, c); break;
    case 4: walk<Column<B, 4>>(t, s, c); break;
    default: walk<Column<B, 0>>(t, s, c); break;
    }
}

}  // namespace

template <int B, class Colour>
void draw_slices(const Target& t, const Slices& s, Colour colour)
{
    RASTER_TRACE_SLICES(s);
    if (!s.x_major)
        walk_column<B>(t, s, colour);
    else if (s.xstep > 0)
        walk_row<B, 1>(t, s, colour);
    else
        walk_row<B, -1>(t, s, colour);
}

template <int B, class Colour>
void draw_row(const Target& t, std::ptrdiff_t at, int xstep, int count, Colour colour)
{
    if constexpr (B == 3)
        store_row<B>(t.origin + at, xstep, count, colour());
    else
        WideWalks<B, Colour>::row(t.origin + at, xstep, count, colour());
}

// The demo's drawer; the library's instances are made in its own
// translation unit (runslice.cpp).
#ifndef RASTER_LIBRARY
template void draw_slices<4>(const Target&, const Slices&, MappedColour);
template void draw_row<4>(const Target&, std::ptrdiff_t, int, int, MappedColour);
#endif

RASTER_END
