// The slice walk: one colour value a slice (looked up, for the demo's
// draw_line, or given beforehand, for the library), then the slice's pixels
// with no decision inside it.
//
// A whole slice is q or q + 1 pixels, so once per line the walk is
// specialised for q, by the rule thresholds.h states: along a row, a fixed
// set of overlapping stores covers the slice, and the end slices, q / 2 or
// q / 2 + 1 pixels, take the set of half the width; down a column, q stores
// and one more at the slice's last pixel, which is the q-th again when
// there is no extra pixel. The extra pixel becomes an offset computed after
// the slice's value is had, so only the position, the accumulator and the
// count have to survive the call. The table is in docs/run-slice.md.
#include "raster/walk.h"
#include "raster/thresholds.h"
#include "raster/store.h"

// Row walks from row_pair_32_from on store 32 bytes at a time; where the
// processor has AVX2 that is one store, chosen when the program loads. The
// portable build is the other stores' test, and the traced one reports runs,
// not stores, so neither needs the clones.
#if defined(__x86_64__) && !defined(RASTER_PORTABLE) && !defined(RASTER_TRACE)
#define STORE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define STORE_CLONES
#endif

namespace {

// Row fills of `bytes` bytes from p, each for a range of lengths. `end`
// names the fill of an unclipped line's end slices: the pair of stores of
// that many bytes, 0 for a single pixel, -1 for the fill of any length.
template <int width>
struct Pair {  // [width, 2 width] bytes
    static constexpr int end = width == 4 ? 0 : width / 2;
    // The pair of 4-byte stores is used for q = 1 alone (q <
    // row_pair_8_from), so its slices' lengths are known: 0 for the fills of
    // a range of q.
    static constexpr int q = width == 4 ? 1 : 0;
    static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 value) { fill_pair<width>(p, bytes, value); }
};
struct Quad {  // [64, 128] bytes
    static constexpr int end = 32, q = 0;
    static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 value) { fill_quad(p, bytes, value); }
};
struct Long {  // 32 bytes and more
    static constexpr int end = -1, q = 0;
    static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 value) { fill_long(p, bytes, value); }
};

// Along a row, xstep +1 or -1. A slice's position is its first drawn pixel,
// so a leftward slice is positioned at its rightmost pixel.
template <int xstep, class Fill>
struct Row {
    std::ptrdiff_t pitch, short_bytes, slice_step;  // slice_step: q = 1's last pixel to the next slice

    Row(const Slices& s, std::ptrdiff_t pitch)
        : pitch(pitch), short_bytes(4 * std::ptrdiff_t(s.q)), slice_step(pitch + 4 * xstep) {}

    // An end slice of an unclipped line has q / 2 or q / 2 + 1 pixels, which
    // the fill of half the width covers; a clipped line's may have any.
    void end_slice(Uint8* p, int n, Uint32 value) const
    {
        const std::ptrdiff_t bytes = 4 * std::ptrdiff_t(n);
        if (Fill::end > 0 && bytes >= Fill::end && bytes <= 2 * Fill::end) {
            RASTER_TRACE_RUN(p, 4 * xstep, n, value);
            fill_pair<(Fill::end > 0 ? Fill::end : 4)>(xstep > 0 ? p : p + 4 - bytes, bytes, value);
        } else if (Fill::end == 0 && n == 1) {
            RASTER_TRACE_RUN(p, 4 * xstep, n, value);
            put<4>(p, value);
        } else {
            store_row(p, xstep, n, value);
        }
    }

    Uint8* after_end(Uint8* p, int n) const { return p + 4 * xstep * std::ptrdiff_t(n) + pitch; }

    // `extra` is -1 for a slice of q + 1 pixels, else 0.
    Uint8* whole_slice(Uint8* p, std::ptrdiff_t extra, Uint32 value) const
    {
        if constexpr (Fill::q == 1) {
            // One pixel or two: the second store is the first's pixel again
            // or the one beside it, and the slice ends where it stands.
            RASTER_TRACE_RUN(p, 4 * xstep, 1 - int(extra), value);
            put<4>(p, value);
            p += xstep * (4 & extra);
            put<4>(p, value);
            return p + slice_step;
        } else {
            const std::ptrdiff_t bytes = short_bytes + (4 & extra);
            RASTER_TRACE_RUN(p, 4 * xstep, int(bytes / 4), value);
            Fill::fill(xstep > 0 ? p : p + 4 - bytes, bytes, value);
            return p + xstep * bytes + pitch;
        }
    }
};

// Down a column; `fixed` is q when the stores are unrolled, 0 for
// fill_column (thresholds.h).
template <int fixed>
struct Column {
    std::ptrdiff_t pitch, side, whole_step, last_pixel;  // side: one pixel along x
    int q;
    // Where column runs go out in bursts, a loop's slices of at most a
    // burst are stored tight and the stores drained whenever those since
    // the last drain make a burst: a burst then spans slices, which follow
    // one another down the same sets. 0 elsewhere, and for longer slices,
    // whose runs are burst inside fill_column.
    int burst;
    mutable int left;  // stores before the next drain

    Column(const Slices& s, std::ptrdiff_t pitch)
        : pitch(pitch), side(4 * s.xstep), whole_step(pitch * s.q + side), last_pixel(pitch * (s.q - 1)),
          q(s.q), burst(fixed == 0 && s.q <= column_burst(pitch) ? column_burst(pitch) : 0), left(burst) {}

    void end_slice(Uint8* p, int n, Uint32 value) const { store_column(p, pitch, n, value); }

    Uint8* after_end(Uint8* p, int n) const { return p + pitch * n + side; }

    Uint8* whole_slice(Uint8* p, std::ptrdiff_t extra, Uint32 value) const
    {
        const std::ptrdiff_t one_more = pitch & extra;
        RASTER_TRACE_RUN(p, pitch, q - int(extra), value);
        if (fixed > 0) {
            for (int i = 0; i < fixed; ++i)
                store_bytes(p + i * pitch, value);
        } else if (burst > 0) {
            for (int i = 0; i < q; ++i)
                store_bytes(p + i * pitch, value);
        } else {
            fill_column(p, pitch, q, value);
        }
        store_bytes(p + last_pixel + one_more, value);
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
inline std::ptrdiff_t next_slice(std::int64_t& negated, std::int64_t gain, std::int64_t loss_less_gain)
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
__attribute__((always_inline)) inline void walk(const Target& t, const Slices& s, Colour colour)
{
    const Shape shape(s, t.pitch);

    // The next slice's position is formed only when there is a next slice;
    // whole slices are always followed by the last one.
    Uint8* p = t.origin + s.at;
    shape.end_slice(p, s.first, colour());
    if (s.last == 0)
        return;
    p = shape.after_end(p, s.first);
    // Whether a slice gets q + 1 pixels follows no pattern the branch
    // predictor can learn on short slices, so it is computed, not branched
    // on (next_slice).
    const std::int64_t gain = s.gain, loss_less_gain = s.loss - s.gain;
    std::int64_t negated = -s.accumulator;
    auto whole_slice = [&] {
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

// The row walks whose stores are 32 bytes wide, each compiled for both
// kinds of store.
template <class Colour>
struct ClonedWalks {
    STORE_CLONES static void right_pair_32(const Target& t, const Slices& s, Colour c)
    {
        walk<Row<1, Pair<32>>>(t, s, c);
    }
    STORE_CLONES static void left_pair_32(const Target& t, const Slices& s, Colour c)
    {
        walk<Row<-1, Pair<32>>>(t, s, c);
    }
    STORE_CLONES static void right_quad(const Target& t, const Slices& s, Colour c) { walk<Row<1, Quad>>(t, s, c); }
    STORE_CLONES static void left_quad(const Target& t, const Slices& s, Colour c) { walk<Row<-1, Quad>>(t, s, c); }
    STORE_CLONES static void right_long(const Target& t, const Slices& s, Colour c) { walk<Row<1, Long>>(t, s, c); }
    STORE_CLONES static void left_long(const Target& t, const Slices& s, Colour c) { walk<Row<-1, Long>>(t, s, c); }
};

template <int xstep, class Colour>
void walk_row(const Target& t, const Slices& s, Colour c)
{
    using W = ClonedWalks<Colour>;
    // A whole slice has q or q + 1 pixels: each fill covers [q, 2q] pixels
    // from its threshold on, so it holds up to the next one.
    static_assert(2 * row_pair_8_from >= row_pair_16_from && 2 * row_pair_16_from >= row_pair_32_from &&
                  2 * row_pair_32_from >= row_quad_from && 2 * row_quad_from >= row_long_from);
    if (s.q >= row_long_from)
        xstep > 0 ? W::right_long(t, s, c) : W::left_long(t, s, c);
    else if (s.q >= row_quad_from)
        xstep > 0 ? W::right_quad(t, s, c) : W::left_quad(t, s, c);
    else if (s.q >= row_pair_32_from)
        xstep > 0 ? W::right_pair_32(t, s, c) : W::left_pair_32(t, s, c);
    else if (s.q >= row_pair_16_from)
        walk<Row<xstep, Pair<16>>>(t, s, c);
    else if (s.q >= row_pair_8_from)
        walk<Row<xstep, Pair<8>>>(t, s, c);
    else
        walk<Row<xstep, Pair<4>>>(t, s, c);
}

template <class Colour>
void walk_column(const Target& t, const Slices& s, Colour c)
{
    static_assert(column_unrolled_to == 4, "one case for each unrolled length");
    switch (s.q) {
    case 1: walk<Column<1>>(t, s, c); break;
    case 2: walk<Column<2>>(t, s, c); break;
    case 3: walk<Column<3>>(t, s, c); break;
    case 4: walk<Column<4>>(t, s, c); break;
    default: walk<Column<0>>(t, s, c); break;
    }
}

STORE_CLONES void store_row_cloned(Uint8* p, int xstep, int count, Uint32 value)
{
    store_row(p, xstep, count, value);
}

}  // namespace

template <class Colour>
void draw_slices(const Target& t, const Slices& s, Colour colour)
{
    RASTER_TRACE_SLICES(s);
    if (!s.x_major)
        walk_column(t, s, colour);
    else if (s.xstep > 0)
        walk_row<1>(t, s, colour);
    else
        walk_row<-1>(t, s, colour);
}

template <class Colour>
void draw_row(const Target& t, std::ptrdiff_t at, int xstep, int count, Colour colour)
{
    store_row_cloned(t.origin + at, xstep, count, colour());
}

template void draw_slices(const Target&, const Slices&, FixedPixel);
template void draw_slices(const Target&, const Slices&, MappedColour);
template void draw_row(const Target&, std::ptrdiff_t, int, int, FixedPixel);
template void draw_row(const Target&, std::ptrdiff_t, int, int, MappedColour);
