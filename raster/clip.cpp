// Exact clipping: of a line with any int endpoints, write just the pixels
// that the unclipped line has in the window (the whole surface, or the clip
// rectangle of a library call), in its order, each once.
//
// In local terms a line runs u = 0..M along its major axis and moves
// v = 0..m along its minor one (M >= m). The pixel at step u is
//     v(u) = floor((2um + M) / 2M),
// the nearest to the ideal line with ties to the lower endpoint, and slice v
// starts at S(v) = ceil((2v - 1)M / 2m) (S(0) = 0). The slice walk of
// walk.cpp produces exactly these; docs/run-slice.md derives both and the
// accumulator's value after any slice, so the walk can start at the first
// visible pixel instead of at the endpoint.
//
// Sizes: differences of two ints reach 2^32 - 1, and coordinates taken from
// the window's corner a little more, so everything here is 64-bit;
// products such as u * m stay below 2^64. Where both factors are below
// 2^31 a product is doubled before it is divided, which cannot overflow;
// past that it is divided first and only its remainder is doubled.
#include "raster/clip.h"
#include "raster/scope.h"
#include "raster/setup.h"

#include <algorithm>
#include <cstdint>
#include <utility>

RASTER_BEGIN

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

struct Span {
    i64 lo, hi;  // inclusive; empty when lo > hi
};

// The values of k for which origin + step * k lies in [0, size), step = +-1.
Span steps_on(i64 origin, int step, i64 size)
{
    if (step > 0)
        return {-origin, size - 1 - origin};
    return {origin - (size - 1), origin};
}

Span intersect(Span a, Span b)
{
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

i64 ceil_div(i64 n, i64 d)  // d > 0
{
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// Below 2^31 the products here cannot overflow 64 bits doubled, and one
// division does; that is every line whose ends are within about a billion
// pixels, so the exact split forms below are only for the rest.
bool below_2_31(i64 a, i64 b) { return ((a | b) >> 31) == 0; }

// Minor coordinate of major step u, 0 <= u <= M, 0 < m <= M.
i64 minor_at(i64 u, i64 M, i64 m)
{
    if (below_2_31(u, m))
        return i64((2 * u64(u) * u64(m) + u64(M)) / (2 * u64(M)));
    // um = a M + b, so (2um + M) / 2M = a + (2b + M) / 2M, and 2b + M < 3M.
    const u64 um = u64(u) * u64(m);
    const i64 a = i64(um / u64(M));
    const i64 b = i64(um % u64(M));
    return a + (2 * b >= M ? 1 : 0);
}

// First major step of slice v, 1 <= v <= m.
i64 slice_start(i64 v, i64 M, i64 m)
{
    if (below_2_31(v, M))
        return i64(((2 * u64(v) - 1) * u64(M) + 2 * u64(m) - 1) / (2 * u64(m)));
    // vM = a m + b, so ((2v - 1)M) / 2m = a + (2b - M) / 2m.
    const u64 vM = u64(v) * u64(M);
    const i64 a = i64(vM / u64(m));
    const i64 b = i64(vM % u64(m));
    return a + ceil_div(2 * b - M, 2 * m);
}

// Last major step of slice v, 0 <= v <= m.
i64 slice_end(i64 v, i64 M, i64 m)
{
    return v >= m ? M : slice_start(v + 1, M, m) - 1;
}

}  // namespace

template <int B, class Colour>
void draw_clipped_line(const Target& t, int x0_in, int y0_in, int x1_in, int y1_in, Colour colour)
{
    // From here on in the window's own coordinates.
    i64 x0 = i64(x0_in) - t.left, y0 = i64(y0_in) - t.top;
    i64 x1 = i64(x1_in) - t.left, y1 = i64(y1_in) - t.top;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const i64 w = t.w, h = t.h;
    if (std::max(x0, x1) < 0 || std::min(x0, x1) >= w || y1 < 0 || y0 >= h)
        return;

    const int xstep = x1 < x0 ? -1 : 1;
    const i64 dx = (x1 - x0) * xstep, dy = y1 - y0;
    const bool x_major = dx >= dy;
    const i64 M = x_major ? dx : dy, m = x_major ? dy : dx;

    const Span x_steps = steps_on(x0, xstep, w), y_steps = steps_on(y0, 1, h);
    const Span v_on = intersect(x_major ? y_steps : x_steps, {0, m});
    Span u_on = intersect(x_major ? x_steps : y_steps, {0, M});
    if (v_on.lo > v_on.hi || u_on.lo > u_on.hi || (m == 0 && v_on.lo > 0))
        return;
    // v(u) never decreases, so the minor axis cuts the line only where it
    // leaves the surface at either end of the steps the major axis allows.
    i64 v_first = 0, v_last = 0;
    if (m > 0) {
        v_first = minor_at(u_on.lo, M, m);
        v_last = minor_at(u_on.hi, M, m);
        if (v_first < v_on.lo) {
            u_on.lo = slice_start(v_on.lo, M, m);
            v_first = v_on.lo;
        }
        if (v_last > v_on.hi) {
            u_on.hi = slice_end(v_on.hi, M, m);
            v_last = v_on.hi;
        }
        if (u_on.lo > u_on.hi)
            return;
    }

    RASTER_TRACE_ENTRY(u_on.lo, v_first);
    const i64 x = x0 + xstep * (x_major ? u_on.lo : v_first);
    const i64 y = y0 + (x_major ? v_first : u_on.lo);
    Uint8* const p = t.origin + std::ptrdiff_t(y) * t.pitch + B * std::ptrdiff_t(x);
    const int visible = int(u_on.hi - u_on.lo + 1);  // at most max(w, h)
    if (draw_straight<B>(p, t.pitch, xstep, x_major, M, m, visible, colour))
        return;

    // The accumulator of the walk after slice k (1 <= k < m) is
    //     E(k) = E(0) + 2rk - 2m * ceil((E(0) + 2rk) / 2m)
    // (r > 0), and with rk = a m + b this is E(0) + 2b less 2m when positive.
    const Division<i64> d = divide(M, m);
    const i64 q = d.q, r = d.r;
    const u64 rv = u64(r) * u64(v_first);
    const i64 a = i64(rv / u64(m)), b = i64(rv % u64(m));
    i64 accumulator = d.start;
    if (r > 0 && v_first > 0 && v_first < m) {
        accumulator = d.start + 2 * b;
        if (accumulator > 0)
            accumulator -= 2 * m;
    }
    // The same rv = a m + b ends slice v_first (< m) without dividing again:
    //     S(v + 1) = ceil((2v + 1)M / 2m) = vq + a + q / 2 + ceil(rest / 2m),
    //     rest = (q mod 2) m + 2b + r, 0 <= rest < 4m.
    const i64 rest = (q % 2) * m + 2 * b + r;
    const i64 first_end =
        v_first >= m ? M : v_first * q + a + q / 2 + (rest == 0 ? 0 : rest <= 2 * m ? 1 : 2) - 1;

    // The visible steps run from slice v_first, cut, through whole slices, to
    // slice v_last, cut; whole slices in between have q or q + 1 pixels, so
    // when there are any, q is at most the surface's size.
    Slices slices;
    slices.xstep = xstep;
    slices.x_major = x_major;
    const bool one_slice = v_last == v_first;
    slices.first = int((one_slice ? u_on.hi : first_end) - u_on.lo + 1);
    slices.whole = one_slice ? 0 : int(v_last - v_first - 1);
    slices.last = one_slice ? 0 : int(u_on.hi - slice_start(v_last, M, m) + 1);
    slices.q = slices.whole > 0 ? int(q) : 0;
    slices.accumulator = accumulator;
    slices.gain = d.gain;
    slices.loss = d.loss;
    draw_slices<B>(p, t.pitch, slices, colour);
}

#ifndef RASTER_LIBRARY  // the demo's drawer (walk.cpp)
template void draw_clipped_line<4>(const Target&, int, int, int, int, MappedColour);
#endif

RASTER_END
