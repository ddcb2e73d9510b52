// The slice walk: one lookup per slice, then the slice's pixels with no
// decision inside it.
//
// A whole slice is q or q + 1 pixels, so once per line the walk is
// specialised for q: along a row, a fixed pair of overlapping stores covers
// the slice (two 8-byte stores cover 2 to 4 pixels, two 16-byte ones 4 to 8,
// and so on); down a column, q stores and one more at the slice's last pixel,
// which is the q-th again when there is no extra pixel. The extra pixel
// becomes an offset computed after the lookup, so only the position, the
// accumulator and the count have to survive the call.
#include "raster/walk.h"
#include "raster/store.h"

// Slices of 8 pixels and more are stored 32 bytes at a time; where the
// processor has AVX2 that is one store, chosen when the program loads.
#if defined(__x86_64__) && !defined(RASTER_PORTABLE) && !defined(RASTER_TRACE)
#define WIDE_STORES __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_STORES
#endif

namespace {

// Along a row, xstep +1 or -1. `at` is the slice's first drawn pixel, so a
// leftward slice begins at its rightmost pixel. Lengths here are in bytes.
template <int xstep, class Fill>
struct Row {
    std::ptrdiff_t pitch, short_bytes;

    Row(const Slices& s, std::ptrdiff_t pitch) : pitch(pitch), short_bytes(4 * std::ptrdiff_t(s.q)) {}

    std::ptrdiff_t end_slice(Uint8* pixels, std::ptrdiff_t at, int n, Uint32 value) const
    {
        store_row(pixels, at, xstep, n, value);
        return at + 4 * xstep * std::ptrdiff_t(n) + pitch;
    }

    std::ptrdiff_t whole_slice(Uint8* pixels, std::ptrdiff_t at, std::ptrdiff_t extra, Uint32 value) const
    {
        const std::ptrdiff_t bytes = short_bytes + 4 * extra;
        RASTER_TRACE_RUN(at, 4 * xstep, int(bytes / 4), value);
        Fill::fill(pixels + (xstep > 0 ? at : at + 4 - bytes), bytes, value);
        return at + xstep * bytes + pitch;
    }
};

// Fills of n bytes for n in [4 lanes, 8 lanes], and for any n >= 32.
template <int lanes>
struct Pair {
    static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 value) { fill_pair<lanes>(p, bytes, value); }
};
struct Long {
    static void fill(Uint8* p, std::ptrdiff_t bytes, Uint32 value) { fill_long(p, bytes, value); }
};

// Down a column; `fixed` is q when the stores are unrolled, 0 for a loop.
template <int fixed>
struct Column {
    std::ptrdiff_t pitch, side, whole_step, last_pixel;  // side: one pixel along x
    int q;

    Column(const Slices& s, std::ptrdiff_t pitch)
        : pitch(pitch), side(4 * s.xstep), whole_step(pitch * s.q + side), last_pixel(pitch * (s.q - 1)),
          q(s.q) {}

    std::ptrdiff_t end_slice(Uint8* pixels, std::ptrdiff_t at, int n, Uint32 value) const
    {
        return store_strided(pixels, at, pitch, n, value) + side;
    }

    std::ptrdiff_t whole_slice(Uint8* pixels, std::ptrdiff_t at, std::ptrdiff_t extra, Uint32 value) const
    {
        const std::ptrdiff_t one_more = pitch & -extra;
        RASTER_TRACE_RUN(at, pitch, q + int(extra), value);
        Uint8* p = pixels + at;
        for (int i = 0; i < (fixed > 0 ? fixed : q); ++i, p += pitch)
            std::memcpy(p, &value, sizeof value);
        std::memcpy(pixels + at + last_pixel + one_more, &value, sizeof value);
        return at + whole_step + one_more;
    }
};

template <class Shape>
__attribute__((always_inline)) inline void walk(const Slices& s, RgbColor colour)
{
    SDL_PixelFormat* const format = screen->format;
    const Uint8 r = colour.r, g = colour.g, b = colour.b;
    Uint8* const pixels = static_cast<Uint8*>(screen->pixels);
    const Shape shape(s, screen->pitch);
    const std::int64_t increment = s.increment, decrement = s.decrement;

    std::ptrdiff_t at = shape.end_slice(pixels, s.at, s.first, SDL_MapRGB(format, r, g, b));
    std::int64_t accumulator = s.accumulator;
    for (int i = s.middle; i > 0; --i) {
        const Uint32 value = SDL_MapRGB(format, r, g, b);
        // Whether this slice gets q + 1 pixels follows no pattern the branch
        // predictor can learn on short slices, so it is computed, not branched on.
        accumulator += increment;
        const std::ptrdiff_t extra = accumulator > 0;
        accumulator -= decrement & -extra;
        at = shape.whole_slice(pixels, at, extra, value);
    }
    if (s.last > 0)
        shape.end_slice(pixels, at, s.last, SDL_MapRGB(format, r, g, b));
}

WIDE_STORES void walk_right_8(const Slices& s, RgbColor c) { walk<Row<1, Pair<8>>>(s, c); }
WIDE_STORES void walk_left_8(const Slices& s, RgbColor c) { walk<Row<-1, Pair<8>>>(s, c); }
WIDE_STORES void walk_right_long(const Slices& s, RgbColor c) { walk<Row<1, Long>>(s, c); }
WIDE_STORES void walk_left_long(const Slices& s, RgbColor c) { walk<Row<-1, Long>>(s, c); }

template <int xstep>
void walk_row(const Slices& s, RgbColor c)
{
    if (s.q >= 16)
        xstep > 0 ? walk_right_long(s, c) : walk_left_long(s, c);
    else if (s.q >= 8)
        xstep > 0 ? walk_right_8(s, c) : walk_left_8(s, c);
    else if (s.q >= 4)
        walk<Row<xstep, Pair<4>>>(s, c);
    else if (s.q >= 2)
        walk<Row<xstep, Pair<2>>>(s, c);
    else
        walk<Row<xstep, Pair<1>>>(s, c);
}

void walk_column(const Slices& s, RgbColor c)
{
    switch (s.q) {
    case 1: walk<Column<1>>(s, c); break;
    case 2: walk<Column<2>>(s, c); break;
    case 3: walk<Column<3>>(s, c); break;
    case 4: walk<Column<4>>(s, c); break;
    default: walk<Column<0>>(s, c); break;
    }
}

}  // namespace

void draw_slices(const Slices& s, RgbColor colour)
{
    if (!s.wide)
        walk_column(s, colour);
    else if (s.xstep > 0)
        walk_row<1>(s, colour);
    else
        walk_row<-1>(s, colour);
}

namespace {

WIDE_STORES void store_row_wide(Uint8* pixels, std::ptrdiff_t at, int xstep, int count, Uint32 value)
{
    store_row(pixels, at, xstep, count, value);
}

}  // namespace

void draw_row(std::ptrdiff_t at, int xstep, int count, RgbColor colour)
{
    store_row_wide(static_cast<Uint8*>(screen->pixels), at, xstep, count, map_colour(screen->format, colour));
}
