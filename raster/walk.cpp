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
// of column stores), and whether the line's column stores are burst, and
// drained where, is chosen once a line too. The extra pixel becomes an
// offset computed after the slice's value is had, so only the position,
// the accumulator and the count have to survive the call; the shortest
// slices (a row's of q = 1, a column's of q up to column_unrolled_to)
// branch on it instead, each pixel stored once. The table is in docs/run-slice.md.
#include "raster/walk.h"
#include "raster/scope.h"
#include "raster/store.h"
#include "raster/target.h"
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
// The pair of one-pixel stores' double, for lines of q = 2 whose whole
// slices rarely get the extra pixel (thresholds.h): a slice of two pixels
// is one store, of three the pair.
template <int B>
struct Two : Pair<B, 2 * B> {
    static constexpr int q = 2;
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
    static constexpr bool branches = Fill::q == 1;  // on the extra pixel (next_slice); q = 2 keeps the mask
    std::ptrdiff_t pitch, short_bytes, slice_step;  // slice_step: q = 1's last pixel to the next slice

    Row(const Slices& s, std::ptrdiff_t pitch)
        : pitch(pitch), short_bytes(B * std::ptrdiff_t(s.q)), slice_step(pitch + B * xstep) {}
    template <class Colour>
    RASTER_INLINE static void walk(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour);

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
        } else if constexpr (Fill::q == 2) {
            // Two pixels in one store, three in the pair, chosen by a branch
            // that is mostly right: few slices have three.
            RASTER_TRACE_RUN(p, B * xstep, 2 - int(extra), pattern);
            if (extra != 0) {
                fill_pair<2 * B>(xstep > 0 ? p : p - 2 * B, 3 * B, pattern);
                return p + 3 * B * xstep + pitch;
            }
            put<2 * B>(xstep > 0 ? p : p - B, pattern);
            return p + 2 * B * xstep + pitch;
        } else {
            const std::ptrdiff_t bytes = short_bytes + (B & extra);
            RASTER_TRACE_RUN(p, B * xstep, int(bytes / B), pattern);
            Fill::fill(xstep > 0 ? p : p + B - bytes, bytes, pattern);
            return p + xstep * bytes + pitch;
        }
    }
};

// How a line's column stores are drained (thresholds.h): not at all; after
// the whole slice that completes a burst; or inside the run, for whole
// slices longer than a burst. Chosen once a line (Columns), so no slice
// tests it.
enum class Drain { tight, after_slice, inside_slice };

// Down a column of B-byte pixels; `fixed` is q when the stores are
// unrolled, else 0 (thresholds.h).
template <int B, int fixed, Drain drain>
struct Column {
    static constexpr bool branches = fixed > 0;
    std::ptrdiff_t pitch, side, whole_step, last_pixel;  // side: one pixel along x
    int q;
    // The line's bursts (column_burst), 0 when tight. A burst spans runs,
    // which follow one another down the same sets.
    int burst;
    mutable int left;  // stores before the next drain

    Column(const Slices& s, std::ptrdiff_t pitch, int burst)
        : pitch(pitch), side(B * s.xstep), whole_step(pitch * s.q + side), last_pixel(pitch * (s.q - 1)),
          q(s.q), burst(burst), left(burst) {}

    RASTER_INLINE void end_slice(Uint8* p, int n, Uint32 pattern) const
    {
        RASTER_TRACE_RUN(p, pitch, n, pattern);
        if constexpr (drain == Drain::tight)
            fill_column<B>(p, pitch, n, pattern);
        else
            burst_column<B>(p, pitch, n, burst, left, pattern);
    }

    RASTER_INLINE Uint8* after_end(Uint8* p, int n) const { return p + pitch * n + side; }

    // The drain after a whole slice of `stores` stores that completes a burst.
    RASTER_INLINE void stored(int stores) const
    {
        if constexpr (drain == Drain::after_slice) {
            left -= stores;
            if (left <= 0) {
                drain_stores();
                left = burst;
            }
        }
    }

    RASTER_INLINE Uint8* whole_slice(Uint8* p, std::ptrdiff_t extra, Uint32 pattern) const
    {
        const std::ptrdiff_t one_more = pitch & extra;
        RASTER_TRACE_RUN(p, pitch, q - int(extra), pattern);
        if constexpr (drain == Drain::inside_slice) {
            burst_column<B>(p, pitch, q - int(extra), burst, left, pattern);
            return p + whole_step + one_more;
        } else if constexpr (fixed > 0) {
            // Each pixel once: the extra one behind a branch (walk).
            for (int i = 0; i < fixed; ++i)
                put<B>(p + i * pitch, pattern);
            if (extra != 0) {
                put<B>(p + fixed * pitch, pattern);
                stored(fixed + 1);
                return p + whole_step + pitch;
            }
            stored(fixed);
            return p + whole_step;
        } else {
            for (int i = 0; i < q; ++i)
                put<B>(p + i * pitch, pattern);
            put<B>(p + last_pixel + one_more, pattern);
            stored(q + 1);
            return p + whole_step + one_more;
        }
    }
};

// A line's Column, chosen by its pitch and q and the cache (thresholds.h),
// walked (walk_with, below).
// A line of slices longer than column_unrolled_to asks the rule itself,
// whose work its long runs share out. A line of unrolled slices is most
// often told tight at once (surely_tight) and walked so; the others take a
// function of their own, handed the slices by value, which reads the
// geometry (the first line reads it from the machine) and walks the Column
// the rule gives: so neither the rule's work nor the drained loops weigh
// on the registers or the frame of the common short walk. (The longer
// lines' walk taken through that function too measured slower, side by
// side, on columns of two end slices of 49 pixels.)
template <int B, int fixed>
struct Columns {
    template <class Colour>
    RASTER_INLINE static void walk(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour);
    template <class Colour>
    __attribute__((noinline)) static void by_rule(Uint8* p, std::ptrdiff_t pitch, Slices s, Colour colour);
};

// Moves the negated accumulator over one whole slice and returns the
// slice's mask: -1 when it gets q + 1 pixels, else 0. Both next values come
// from this one at once and the difference picks one, so the accumulator's
// chain is two steps a slice. The negated accumulator is never below 0
// (walk.h) and neither is the gain, so "the difference is below 0" is the
// borrow of their unsigned subtraction, which x86's sbb spreads into the
// mask in one instruction where the compilers would take three. The pick
// (cmovb) reads the borrow before sbb does: sbb writes the flags again, and
// a pick after it would wait for it, a third step on the chain, which the
// walks of short slices wait on (docs/performance.md). Elsewhere the sign
// bit is spread (>> of a negative value is an arithmetic shift in
// GCC and Clang, and in C++20 by definition). A shape that branches on
// the extra pixel (`branches`) takes the borrow as a flag output instead,
// and its branch can follow the pick with no sbb and test between them.
template <bool branched>
RASTER_INLINE std::ptrdiff_t next_slice(std::int64_t& negated, std::int64_t gain, std::int64_t loss_less_gain)
{
    const std::int64_t lost = negated + loss_less_gain;
#if defined(__x86_64__) && !defined(RASTER_PORTABLE)
    if constexpr (branched) {
        bool borrow;
        asm("sub %[gain], %[negated]\n\tcmovb %[lost], %[negated]"
            : [negated] "+r"(negated), "=@ccb"(borrow)
            : [gain] "r"(gain), [lost] "r"(lost));
        return -std::ptrdiff_t(borrow);
    }
    std::ptrdiff_t extra;
    asm("sub %[gain], %[negated]\n\tcmovb %[lost], %[negated]\n\tsbb %[extra], %[extra]"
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
RASTER_INLINE void walk_with(const Shape& shape, Uint8* p, const Slices& s, Colour colour)
{
    // The next slice's position is formed only when there is a next slice;
    // whole slices are always followed by the last one.
    shape.end_slice(p, s.first, colour());
    if (s.last == 0)
        return;
    p = shape.after_end(p, s.first);
    // Whether a slice gets q + 1 pixels is computed, not branched on
    // (next_slice): the accumulator's own chain holds no branch. The
    // shortest slices then branch on that decision for their extra pixel: a
    // store a pixel, and where the branch is predicted (a line's slices
    // repeat a pattern) the positions run ahead of the accumulator; where
    // it is not, the work after it is thrown away, as per-pixel Bresenham's
    // is. Side by side this beat the position computed from the mask both
    // on lines of one slope and on the fan frame's mixed ones.
    const std::int64_t gain = s.gain, loss_less_gain = s.loss - s.gain;
    std::int64_t negated = -s.accumulator;
    auto whole_slice = [&]() __attribute__((always_inline)) {
        const Uint32 value = colour();
        RASTER_TRACE_DECISION(gain - negated);
        const std::ptrdiff_t extra = next_slice<Shape::branches>(negated, gain, loss_less_gain);
        // The branch first, each side with its extra pixel known: the
        // branch then follows the pick on its flag along a row and down a
        // column of q = 1, and a slice with no extra pixel falls through.
        // Down a longer column GCC moves the stores both sides share
        // between the two and keeps the borrow in a register (setb).
        if constexpr (Shape::branches)
            p = extra != 0 ? shape.whole_slice(p, -1, value) : shape.whole_slice(p, 0, value);
        else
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

template <int B, int xstep, class Fill>
template <class Colour>
RASTER_INLINE void Row<B, xstep, Fill>::walk(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour)
{
    walk_with(Row(s, pitch), p, s, colour);
}

template <int B, int fixed>
template <class Colour>
RASTER_INLINE void Columns<B, fixed>::walk(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour)
{
    if constexpr (fixed == 0) {
        const int burst = column_burst<B>(pitch, s.q);
        if (burst == 0)
            walk_with(Column<B, 0, Drain::tight>(s, pitch, 0), p, s, colour);
        else if (s.q <= burst)
            walk_with(Column<B, 0, Drain::after_slice>(s, pitch, burst), p, s, colour);
        else
            walk_with(Column<B, 0, Drain::inside_slice>(s, pitch, burst), p, s, colour);
    } else if (__builtin_expect(surely_tight<B, fixed>(pitch, s.q), 1)) {
        walk_with(Column<B, fixed, Drain::tight>(s, pitch, 0), p, s, colour);
    } else {
        by_rule(p, pitch, s, colour);
    }
}

template <int B, int fixed>
template <class Colour>
void Columns<B, fixed>::by_rule(Uint8* p, std::ptrdiff_t pitch, Slices s, Colour colour)
{
    static_assert(fixed > 0, "longer slices ask the rule in walk, inline");
    const int burst = column_burst<B>(pitch, s.q);
    if (burst == 0)
        walk_with(Column<B, fixed, Drain::tight>(s, pitch, 0), p, s, colour);
    else
        walk_with(Column<B, fixed, Drain::after_slice>(s, pitch, burst), p, s, colour);
}

// The walk of a line of this Shape family: a Row, or Columns, which choose
// the line's drains once.
template <class Shapes, class Colour>
RASTER_INLINE void walk(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour)
{
    Shapes::walk(p, pitch, s, colour);
}

// A whole line's slices, from its division (docs/run-slice.md): end slices
// of q / 2 + 1 pixels, but for the first q / 2 in one case (below);
// minor - 1 whole slices between them; the accumulator from E(0). The
// compiler is told what the choice of the walk by q (below) proves, q from
// q_low to q_high (0: no bound above), and that 0 <= r < minor, so that it
// drops what the walk tests for a clipped line's sake: an end slice its
// stores do not cover, no last slice, fewer than 0 whole slices.
template <bool x_major, int xstep, int q_low, int q_high>
RASTER_INLINE Slices whole_line(int q, int r, int minor)
{
    if (q < q_low || (q_high > 0 && q > q_high) || r < 0 || r >= minor)
        __builtin_unreachable();
    Slices s;
    s.xstep = xstep;
    s.x_major = x_major;
    s.q = q;
    s.last = (q >> 1) + 1;  // q >= 1
    s.whole = minor - 1;
    s.accumulator = first_accumulator(q, r, minor);
    s.gain = 2 * std::int64_t(r);
    s.loss = 2 * std::int64_t(minor);
    // With no remainder and an even q the middle pixel could end either end
    // slice: it goes to the last one. That is E(0) = -2m (with q odd E(0) is
    // r - m >= -m, with q even r - 2m), tested so because a test of q and r
    // themselves let GCC read both in one load from their two 4-byte
    // spills, which no store forwards: the load waited for every store
    // before it, the last line's pixels too, to reach the cache.
    s.first = s.accumulator == -s.loss ? s.last - 1 : s.last;
    RASTER_TRACE_SLICES(s);
    return s;
}

// One shape's walk, a function of its own, as each line takes one: the
// compiler lays each out for its own loop. A whole line enters it with its
// few values in registers; a clipped one with the slices clip.cpp found. A
// wide shape, whose row stores are 32 bytes, is compiled twice, with AVX2
// and without, and the processor asked which to take.
template <class Shape, bool x_major, int xstep, bool wide, int q_low, int q_high, class Colour>
struct Walk {
    __attribute__((noinline)) static void whole(Uint8* p, std::ptrdiff_t pitch, int q, int r, int minor, Colour c)
    {
        walk<Shape>(p, pitch, whole_line<x_major, xstep, q_low, q_high>(q, r, minor), c);
    }
    __attribute__((noinline)) WITH_AVX2 static void whole_avx2(Uint8* p, std::ptrdiff_t pitch, int q, int r,
                                                               int minor, Colour c)
    {
        walk<Shape>(p, pitch, whole_line<x_major, xstep, q_low, q_high>(q, r, minor), c);
    }
    __attribute__((noinline)) static void cut(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour c)
    {
        walk<Shape>(p, pitch, s, c);
    }
    __attribute__((noinline)) WITH_AVX2 static void cut_avx2(Uint8* p, std::ptrdiff_t pitch, const Slices& s,
                                                             Colour c)
    {
        walk<Shape>(p, pitch, s, c);
    }

    RASTER_INLINE static void enter_whole(Uint8* p, std::ptrdiff_t pitch, int q, int r, int minor, Colour c)
    {
        if constexpr (wide) {
            if (HAS_AVX2()) {
                whole_avx2(p, pitch, q, r, minor, c);
                return;
            }
        }
        whole(p, pitch, q, r, minor, c);
    }
    RASTER_INLINE static void enter_cut(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour c)
    {
        if constexpr (wide) {
            if (HAS_AVX2()) {
                cut_avx2(p, pitch, s, c);
                return;
            }
        }
        cut(p, pitch, s, c);
    }
};

// The least q whose pixels of B bytes make `bytes` or more.
template <int B>
constexpr int q_reaching(int bytes)
{
    return (bytes + B - 1) / B;
}

// The walk along rows for q's bytes from `from` up to `below` (0: any
// more), the 32-byte stores from row_pair_32_from on; down columns for q
// of `fixed` (0: any above column_unrolled_to).
template <int B, int xstep, class Fill, int from, int below, class Colour>
using RowWalk = Walk<Row<B, xstep, Fill>, true, xstep, (from >= row_pair_32_from), q_reaching<B>(from),
                     (below > 0 ? q_reaching<B>(below) - 1 : 0), Colour>;
template <int B, int xstep, int fixed, class Colour>
using ColumnWalk = Walk<Columns<B, fixed>, false, xstep, false, (fixed > 0 ? fixed : column_unrolled_to + 1), fixed,
                        Colour>;

// The choice of a line's walk by its q (and at q = 2 whether its extra
// pixels are rare), as thresholds.h states it: each by_ function below
// hands `go` the Walk, which it enters.

// The pair of `width`-byte stores, or where they are two pixels' and q = 2
// with rare extra pixels, one store a slice of two.
template <int B, int xstep, int width, class Colour, class Go>
RASTER_INLINE void by_pair(int q, bool rare_extra, Go go)
{
    if constexpr (width == 2 * B) {
        if (q == 2 && rare_extra) {
            go(RowWalk<B, xstep, Two<B>, 2 * B, 3 * B, Colour>{});
            return;
        }
    }
    go(RowWalk<B, xstep, Pair<B, width>, width, 2 * width, Colour>{});
}

// Along a row below 8 bytes of q: the pair of `width`-byte stores from
// `width` bytes on, the narrower ones below, down to the pair of one-pixel
// stores.
template <int B, int xstep, int width, class Colour, class Go>
RASTER_INLINE void by_short_row(int q, bool rare_extra, Go go)
{
    if constexpr (width > B) {
        if (q >= q_reaching<B>(width))
            by_pair<B, xstep, width, Colour>(q, rare_extra, go);
        else
            by_short_row<B, xstep, width / 2, Colour>(q, rare_extra, go);
    } else {
        go(RowWalk<B, xstep, Pair<B, B>, B, 2 * B, Colour>{});
    }
}

template <int B, int xstep, class Colour, class Go>
RASTER_INLINE void by_row(int q, bool rare_extra, Go go)
{
    if constexpr (B == 3) {
        go(RowWalk<B, xstep, Each<B>, B, 0, Colour>{});
    } else {
        // A whole slice has q or q + 1 pixels: each fill covers [b, 2b] bytes
        // from its threshold b on, so it holds up to the next one.
        static_assert(2 * row_pair_8_from >= row_pair_16_from && 2 * row_pair_16_from >= row_pair_32_from &&
                      2 * row_pair_32_from >= row_quad_from && 2 * row_quad_from >= row_long_from);
        // Most lines' q is short: the narrowest stores are tried first.
        if (q < q_reaching<B>(row_pair_8_from))
            by_short_row<B, xstep, 4, Colour>(q, rare_extra, go);
        else if (q < q_reaching<B>(row_pair_16_from))
            by_pair<B, xstep, row_pair_8_from, Colour>(q, rare_extra, go);
        else if (q < q_reaching<B>(row_pair_32_from))
            go(RowWalk<B, xstep, Pair<B, 16>, row_pair_16_from, row_pair_32_from, Colour>{});
        else if (q < q_reaching<B>(row_quad_from))
            go(RowWalk<B, xstep, Pair<B, 32>, row_pair_32_from, row_quad_from, Colour>{});
        else if (q < q_reaching<B>(row_long_from))
            go(RowWalk<B, xstep, Quad, row_quad_from, row_long_from, Colour>{});
        else
            go(RowWalk<B, xstep, Long<B>, row_long_from, 0, Colour>{});
    }
}

template <int B, int xstep, class Colour, class Go>
RASTER_INLINE void by_column(int q, Go go)
{
    static_assert(column_unrolled_to == 4, "one case for each unrolled length");
    switch (q) {
    case 1: go(ColumnWalk<B, xstep, 1, Colour>{}); break;
    case 2: go(ColumnWalk<B, xstep, 2, Colour>{}); break;
    case 3: go(ColumnWalk<B, xstep, 3, Colour>{}); break;
    case 4: go(ColumnWalk<B, xstep, 4, Colour>{}); break;
    default: go(ColumnWalk<B, xstep, 0, Colour>{}); break;
    }
}

template <int B, class Colour, class Go>
RASTER_INLINE void by_shape(bool x_major, int xstep, int q, bool rare_extra, Go go)
{
    if (!x_major) {
        if (xstep > 0)
            by_column<B, 1, Colour>(q, go);
        else
            by_column<B, -1, Colour>(q, go);
    } else if (xstep > 0) {
        by_row<B, 1, Colour>(q, rare_extra, go);
    } else {
        by_row<B, -1, Colour>(q, rare_extra, go);
    }
}

// A straight row's run of 32 bytes or more, compiled for both kinds of
// store, each a function of its own: inlined, they would weigh on the calls
// of the short runs beside them.
template <int B>
__attribute__((noinline)) void long_row(Uint8* p, int xstep, int count, Uint32 pattern)
{
    store_row<B>(p, xstep, count, pattern);
}
template <int B>
__attribute__((noinline)) WITH_AVX2 void long_row_avx2(Uint8* p, int xstep, int count, Uint32 pattern)
{
    store_row<B>(p, xstep, count, pattern);
}

}  // namespace

template <int B, class Colour>
void draw_slices(Uint8* p, std::ptrdiff_t pitch, const Slices& s, Colour colour)
{
    RASTER_TRACE_SLICES(s);
    // A clipped column's walk takes xstep from s: one for both directions.
    by_shape<B, Colour>(s.x_major, s.x_major ? s.xstep : 1, s.q, extra_pixels_rare(s.gain, s.loss),
                        [&](auto w) __attribute__((always_inline)) {
        decltype(w)::enter_cut(p, pitch, s, colour);
    });
}

template <int B, class Colour>
RASTER_ACROSS void draw_whole_slices(Uint8* p, std::ptrdiff_t pitch, bool x_major, int xstep, int q, int r,
                                     int minor, Colour colour)
{
    by_shape<B, Colour>(x_major, xstep, q, extra_pixels_rare(r, minor),
                        [&](auto w) __attribute__((always_inline)) {
        decltype(w)::enter_whole(p, pitch, q, r, minor, colour);
    });
}

template <int B, class Colour>
void draw_long_row(Uint8* p, int xstep, int count, Colour colour)
{
    if (HAS_AVX2())
        long_row_avx2<B>(p, xstep, count, colour());
    else
        long_row<B>(p, xstep, count, colour());
}

// A function of its own too, as a long row's run: inlined, the column's
// loops would weigh on the call's frame, its registers and set-up, for
// every line.
template <int B, class Colour>
__attribute__((noinline)) void draw_column(Uint8* p, std::ptrdiff_t pitch, int count, Colour colour)
{
    store_column<B>(p, pitch, count, colour());
}

// And a diagonal's, for the same reason.
template <int B, class Colour>
__attribute__((noinline)) void draw_diagonal(Uint8* p, std::ptrdiff_t step, int count, Colour colour)
{
    store_strided<B>(p, step, count, colour());
}

// The demo's drawer; the library's instances are made in its own
// translation unit (runslice.cpp).
#ifndef RASTER_LIBRARY
template void draw_slices<4>(Uint8*, std::ptrdiff_t, const Slices&, MappedColour);
template void draw_whole_slices<4>(Uint8*, std::ptrdiff_t, bool, int, int, int, int, MappedColour);
template void draw_long_row<4>(Uint8*, int, int, MappedColour);
template void draw_column<4>(Uint8*, std::ptrdiff_t, int, MappedColour);
template void draw_diagonal<4>(Uint8*, std::ptrdiff_t, int, MappedColour);
#endif

RASTER_END
