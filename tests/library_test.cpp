// The library's call (runslice.h) against the exact reference on canaried
// memory: surfaces of every depth (8, 16, 24, 32 bits), channel orders and
// pitches, clip rectangles of every place and size, the row stores'
// thresholds at each depth, endpoints at int's limits, the surfaces it
// refuses, and one that must be locked. Each pixel written must hold what
// SDL_FillRect writes for the same value. The same source is built against
// SDL 1.2 (library_test, also run on the SDL2-backed runtime) and SDL2
// (library_sdl2_test).
#include "raster/thresholds.h"
#include "raster/runslice.h"
#include "tests/columns.h"
#include "tests/reference.h"
#include "tests/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Four different bytes, none of them the canary: every byte of a pixel
// written must be the caller's.
constexpr Uint32 ink = 0x5A3C7E91;

struct Layout {
    const char* name;  // as SDL2 names the format, where it has one name on every processor
    Uint32 r, g, b, a;
    int bits;
};

const Layout argb8888 = {"SDL_PIXELFORMAT_ARGB8888", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 32};
const Layout abgr8888 = {"SDL_PIXELFORMAT_ABGR8888", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, 32};
const Layout rgbx8888 = {"SDL_PIXELFORMAT_RGBX8888", 0xFF000000, 0x00FF0000, 0x0000FF00, 0, 32};
const Layout bgra8888 = {"SDL_PIXELFORMAT_BGRA8888", 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, 32};
const Layout xrgb8888 = {"", 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 32};
// 24 bits: red in the value's high byte or its low one; which lies first in
// memory depends on the processor, so SDL2 names them by it.
const Layout rgb888 = {"", 0xFF0000, 0x00FF00, 0x0000FF, 0, 24};
const Layout bgr888 = {"", 0x0000FF, 0x00FF00, 0xFF0000, 0, 24};
const Layout rgb565 = {"SDL_PIXELFORMAT_RGB565", 0xF800, 0x07E0, 0x001F, 0, 16};
const Layout argb1555 = {"SDL_PIXELFORMAT_ARGB1555", 0x7C00, 0x03E0, 0x001F, 0x8000, 16};
const Layout index8 = {"SDL_PIXELFORMAT_INDEX8", 0, 0, 0, 0, 8};

// A canaried surface of the layout (tests/surface.h).
struct Canvas : Guarded {
    Canvas(int w, int h, int pitch, const Layout& l) : Guarded(w, h, pitch, l.r, l.g, l.b, l.a, l.bits) {}
};

// The memory once `pixels` have been drawn in ink, those in the clip
// rectangle only.
std::vector<Uint8> expected_in(const Guarded& g, const std::vector<Pixel>& pixels, const SDL_Rect& clip)
{
    std::vector<Pixel> inside;
    for (const Pixel& p : pixels)
        if (p.first >= clip.x && p.first < clip.x + int(clip.w) && p.second >= clip.y &&
            p.second < clip.y + int(clip.h))
            inside.push_back(p);
    return expected_memory(g, inside, ink);
}

std::string line_name(int x0, int y0, int x1, int y1)
{
    return "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) + "," +
           std::to_string(y1) + ")";
}

std::string rect_name(const SDL_Rect& r)
{
    return std::to_string(r.w) + "x" + std::to_string(r.h) + " at (" + std::to_string(r.x) + "," +
           std::to_string(r.y) + ")";
}

// Draws the line in ink on the reset canvas, whose clip rectangle is already
// set, and compares every byte with the reference's pixels in `window`, the
// part of the surface the clip rectangle covers.
::testing::AssertionResult draws_exactly(Guarded& c, int x0, int y0, int x1, int y1, const SDL_Rect& window)
{
    c.reset();
    const int status = runslice_line(c.surface, x0, y0, x1, y1, ink);
    const std::string where = line_name(x0, y0, x1, y1) + " clipped to " + rect_name(window) + " on " +
                              std::to_string(c.w) + "x" + std::to_string(c.h) + " pitch " + std::to_string(c.pitch);
    if (status != 0)
        return ::testing::AssertionFailure() << where << ": returned " << status << ", " << SDL_GetError();
    const std::string d =
        describe_difference(c, expected_in(c, reference_line(x0, y0, x1, y1, c.w, c.h), window), "line");
    if (!d.empty())
        return ::testing::AssertionFailure() << where << ":\n" << d;
    return ::testing::AssertionSuccess();
}

SDL_Rect rect(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    return r;
}

// Every line with endpoints from one pixel off each edge to one pixel past
// the other, so that lines ending on, just off and across every edge of
// the clip rectangle are among them.
template <class Check>
void for_every_line(const Guarded& c, Check&& check)
{
    for (int y0 = -1; y0 <= c.h; ++y0)
        for (int x0 = -1; x0 <= c.w; ++x0)
            for (int y1 = -1; y1 <= c.h; ++y1)
                for (int x1 = -1; x1 <= c.w; ++x1)
                    if (!check(x0, y0, x1, y1))
                        return;
}

// ----------------------------------------------------------------------------
// Depths, channel orders and pitches: every line against every clip
// rectangle.

struct SurfaceCase {
    const char* name;
    int w, h, pitch;
    const Layout* layout;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class Surfaces : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(Surfaces, EveryLineInEveryClipRectangle)
{
    const SurfaceCase& sc = GetParam();
    Canvas c(sc.w, sc.h, sc.pitch, *sc.layout);
    ASSERT_NE(c.surface, nullptr) << SDL_GetError();
#if SDL_MAJOR_VERSION >= 2
    if (*sc.layout->name != '\0') {
        ASSERT_STREQ(SDL_GetPixelFormatName(c.surface->format->format), sc.layout->name);
    }
#endif
    long lines = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            for (int h = 1; y + h <= c.h; ++h)
                for (int w = 1; x + w <= c.w; ++w) {
                    const SDL_Rect clip = rect(x, y, w, h);
                    SDL_Rect set = clip;
                    SDL_SetClipRect(c.surface, &set);
                    for_every_line(c, [&](int x0, int y0, int x1, int y1) {
                        ++lines;
                        EXPECT_TRUE(draws_exactly(c, x0, y0, x1, y1, clip));
                        return !HasFailure();
                    });
                    if (HasFailure())
                        return;
                }
    RecordProperty("lines", std::to_string(lines));
}

const SurfaceCase surfaces[] = {
    {"argb8888_6x5", 6, 5, 24, &argb8888},
    {"abgr8888_6x5_padded", 6, 5, 24 + 8, &abgr8888},
    {"rgbx8888_5x4_pitch_not_4n", 5, 4, 20 + 3, &rgbx8888},
    {"bgra8888_5x4_wide_pitch", 5, 4, 20 + 44, &bgra8888},
    {"xrgb8888_1x7", 1, 7, 4, &xrgb8888},
    {"xrgb8888_7x1_padded", 7, 1, 32, &xrgb8888},
    {"rgb888_6x5", 6, 5, 18, &rgb888},
    {"bgr888_5x4_pitch_not_3n", 5, 4, 15 + 2, &bgr888},
    {"rgb888_1x7_padded", 1, 7, 3 + 4, &rgb888},
    {"rgb565_6x5_padded", 6, 5, 12 + 4, &rgb565},
    {"argb1555_5x4_odd_pitch", 5, 4, 10 + 1, &argb1555},
    {"rgb565_7x1", 7, 1, 14, &rgb565},
    {"index8_6x5", 6, 5, 6, &index8},
    {"index8_5x4_padded", 5, 4, 5 + 3, &index8},
    {"index8_1x7", 1, 7, 1, &index8},
};

INSTANTIATE_TEST_SUITE_P(Library, Surfaces, ::testing::ValuesIn(surfaces),
                         [](const ::testing::TestParamInfo<SurfaceCase>& i) { return std::string(i.param.name); });

// The pitches at which this machine bursts column stores (tests/columns.h),
// at each depth: at the one whose columns fall in four sets, every line in
// every place of clip rectangles of a few sizes; at it and at the one whose
// columns fall in one set, every line of a surface whose columns are longer
// than its longest burst (at each, ColumnThresholds below).
class BurstPitch : public ::testing::TestWithParam<Layout> {};

TEST_P(BurstPitch, EveryLineInClipRectanglesOfAFewSizes)
{
    Canvas c(3, 20, pitch_of_column_sets(4), GetParam());
    ASSERT_NE(c.surface, nullptr) << SDL_GetError();
    for (const SDL_Rect size : {rect(0, 0, 3, 20), rect(0, 0, 1, 17), rect(0, 0, 2, 3)})
        for (int y = 0; y + size.h <= c.h; y += 1)
            for (int x = 0; x + size.w <= c.w; ++x) {
                SDL_Rect clip = rect(x, y, size.w, size.h);
                const SDL_Rect window = clip;
                SDL_SetClipRect(c.surface, &clip);
                for_every_line(c, [&](int x0, int y0, int x1, int y1) {
                    EXPECT_TRUE(draws_exactly(c, x0, y0, x1, y1, window));
                    return !HasFailure();
                });
                if (HasFailure())
                    return;
            }
}

TEST_P(BurstPitch, EveryLineOfColumnsLongerThanABurst)
{
    for (const int pitch : {pitch_of_column_sets(1), pitch_of_column_sets(4)}) {
        Canvas c(3, longest_burst(pitch) + 8, pitch, GetParam());
        ASSERT_NE(c.surface, nullptr) << SDL_GetError();
        for_every_line(c, [&](int x0, int y0, int x1, int y1) {
            EXPECT_TRUE(draws_exactly(c, x0, y0, x1, y1, rect(0, 0, c.w, c.h))) << "pitch " << pitch;
            return !HasFailure();
        });
        if (HasFailure())
            return;
    }
}

// Down columns at each burst pitch, lines with two whole slices of base
// length one below, at and one above each of its thresholds
// (column_thresholds_at), with and without the extra pixel, starting at
// four rows, both ways and mirrored, unclipped and clipped a pixel inside
// each end, at each depth; and vertical lines one below, at and one above
// one, two and three bursts.
TEST_P(BurstPitch, ColumnThresholds)
{
    for (const int pitch : burst_pitches()) {
        const std::vector<int> thresholds = column_thresholds_at(pitch, (GetParam().bits + 7) / 8);
        const int burst = longest_burst(pitch);
        const int along = std::max(3 * (*std::max_element(thresholds.begin(), thresholds.end()) + 1) + 8,
                                   3 * burst + 8);
        Canvas c(4, along, pitch, GetParam());
        ASSERT_NE(c.surface, nullptr) << SDL_GetError();
        const SDL_Rect whole = rect(0, 0, c.w, c.h), inner = rect(0, 1, c.w, c.h - 2);
        const auto both_ways = [&](int x0, int y0, int x1, int y1) {
            for (const SDL_Rect& window : {whole, inner}) {
                SDL_Rect set = window;
                SDL_SetClipRect(c.surface, &set);
                if (!draws_exactly(c, x0, y0, x1, y1, window) || !draws_exactly(c, x1, y1, x0, y0, window) ||
                    !draws_exactly(c, 3 - x0, y0, 3 - x1, y1, window))
                    return false;
            }
            return true;
        };
        for (const int t : thresholds)
            for (int q = t - 1; q <= t + 1; ++q)
                for (int r = 0; r < 3; ++r)
                    for (int start = 0; start < 4; ++start)
                        // major = 3q + r, minor 3: whole slices of q, and of
                        // q + 1 where r gives them the extra pixel.
                        ASSERT_TRUE(both_ways(0, start, 3, start + 3 * q + r)) << "pitch " << pitch << ", q " << q;
        for (int bursts = 1; bursts <= 3; ++bursts)
            for (int n = bursts * burst - 1; n <= bursts * burst + 1; ++n)
                ASSERT_TRUE(both_ways(1, 0, 1, n - 1)) << "pitch " << pitch << ", vertical of " << n;
    }
}

// Down columns at each burst pitch, lines of each unrolled base length and
// of the first longer one whose stores cross one, two and three bursts (of
// the rule's length for that q there, or of the longest burst where it has
// none), with every remainder, so that bursts end after slices with and
// without the extra pixel and at each place along a slice; both ways and
// mirrored, unclipped and clipped a pixel inside each end. Where the rule
// drains them, the drains change no pixel.
TEST_P(BurstPitch, ShortSlicesAcrossBursts)
{
    const int bytes = (GetParam().bits + 7) / 8;
    for (const int pitch : burst_pitches())
        for (int q = 1; q <= column_unrolled_to + 1; ++q) {
            const int burst = burst_of(pitch, q, bytes) > 0 ? burst_of(pitch, q, bytes) : longest_burst(pitch);
            for (int bursts = 1; bursts <= 3; ++bursts) {
                // q * minor stores at least, on a surface whose rows fit the pitch
                const int minor = std::min((bursts * burst + q - 1) / q, pitch / bytes - 1);
                Canvas c(minor + 1, (q + 1) * minor, pitch, GetParam());
                ASSERT_NE(c.surface, nullptr) << SDL_GetError();
                for (int r = 0; r < minor; ++r) {
                    const int y1 = q * minor + r;
                    for (const SDL_Rect& window : {rect(0, 0, c.w, c.h), rect(0, 1, c.w, y1 - 1)}) {
                        SDL_Rect set = window;
                        SDL_SetClipRect(c.surface, &set);
                        ASSERT_TRUE(draws_exactly(c, 0, 0, minor, y1, window)) << "q " << q;
                        ASSERT_TRUE(draws_exactly(c, minor, y1, 0, 0, window)) << "q " << q;
                        ASSERT_TRUE(draws_exactly(c, minor, 0, 0, y1, window)) << "q " << q;
                    }
                }
            }
        }
}

void PrintTo(const Layout& l, std::ostream* os) { *os << l.bits << " bits"; }

std::string bits_name(const ::testing::TestParamInfo<Layout>& i) { return "bits_" + std::to_string(i.param.bits); }

INSTANTIATE_TEST_SUITE_P(Library, BurstPitch, ::testing::Values(xrgb8888, rgb888, rgb565, index8), bits_name);

// Diagonals stored in parts (raster/thresholds.h), at each depth: at a
// pitch where this machine's rule takes them (tests/columns.h), runs one
// below, at and one above each length at which the parts change, and at
// the most pixels left over, both ways and either slope, from the corner
// of the whole surface and clipped a pixel inside each edge (so a run
// that starts a pixel on, one shorter).
class DiagonalParts : public ::testing::TestWithParam<Layout> {};

TEST_P(DiagonalParts, RunsEitherSideOfEachLengthTheyChangeAt)
{
    const int bytes = (GetParam().bits + 7) / 8;
    const int pitch = diagonal_parts_pitch(bytes);
    if (pitch == 0)
        GTEST_SKIP() << "this cache stores no diagonal of " << bytes << "-byte pixels in parts";
    const std::vector<int> lengths = diagonal_lengths_at(pitch, bytes);
    const int side = lengths.back() + 2;
    Canvas c(side, side, pitch, GetParam());
    ASSERT_NE(c.surface, nullptr) << SDL_GetError();
    for (const SDL_Rect window : {rect(0, 0, side, side), rect(1, 1, side - 2, side - 2)}) {
        SDL_Rect set = window;
        SDL_SetClipRect(c.surface, &set);
        for (const int t : lengths)
            for (int n = t - 1; n <= t + 1; ++n) {
                const int b = n - 1, mirrored = side - 1 - b;
                ASSERT_TRUE(draws_exactly(c, 0, 0, b, b, window)) << n << " pixels";
                ASSERT_TRUE(draws_exactly(c, b, b, 0, 0, window)) << n << " pixels";
                ASSERT_TRUE(draws_exactly(c, side - 1, 0, mirrored, b, window)) << n << " pixels";
                ASSERT_TRUE(draws_exactly(c, mirrored, b, side - 1, 0, window)) << n << " pixels";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Library, DiagonalParts, ::testing::Values(xrgb8888, rgb888, rgb565, index8), bits_name);

// ----------------------------------------------------------------------------
// Each row store pattern at each depth: the thresholds are bytes of a
// slice's base length q, so they fall at other q at each depth. Lines with
// two whole slices of base length one below, at and one above each
// threshold, with and without the extra pixel, starting at four alignments,
// both ways and reversed, unclipped and clipped a pixel inside each end (the
// walk then starts and ends inside end slices); and the same down columns,
// whose stores are one pixel wide at every depth.

class RowThresholds : public ::testing::TestWithParam<Layout> {};

TEST_P(RowThresholds, WholeSlicesEitherSideOfEachStoreWidth)
{
    const Layout& l = GetParam();
    const int bytes = (l.bits + 7) / 8;
    int widest = 0;
    for (const int t : row_thresholds)
        widest = std::max(widest, t / bytes + 1);
    const int along = 3 * widest + 8;  // two whole slices of q + 1, the end slices, four starts
    for (const bool rows : {true, false}) {
        Canvas c(rows ? along : 4, rows ? 4 : along, rows ? bytes * along + 3 : bytes * 4 + 1, l);
        ASSERT_NE(c.surface, nullptr) << SDL_GetError();
        const SDL_Rect whole = rect(0, 0, c.w, c.h);
        const SDL_Rect inner = rows ? rect(1, 0, c.w - 2, c.h) : rect(0, 1, c.w, c.h - 2);
        for (const int t : row_thresholds)
            for (int q = std::max(1, t / bytes - 1); q <= t / bytes + 1; ++q)
                for (int r = 0; r < 3; ++r)
                    for (int start = 0; start < 4; ++start) {
                        // major = 3q + r, minor 3: whole slices of q, and of
                        // q + 1 where r gives them the extra pixel.
                        const int a = start, b = start + 3 * q + r;
                        const int x0 = rows ? a : 0, y0 = rows ? 0 : a, x1 = rows ? b : 3, y1 = rows ? 3 : b;
                        for (const SDL_Rect& window : {whole, inner}) {
                            SDL_Rect set = window;
                            SDL_SetClipRect(c.surface, &set);
                            ASSERT_TRUE(draws_exactly(c, x0, y0, x1, y1, window));
                            ASSERT_TRUE(draws_exactly(c, x1, y1, x0, y0, window));
                            // Leftward (or, down columns, the mirror image).
                            const int mx0 = rows ? c.w - 1 - x0 : 3 - x0, mx1 = rows ? c.w - 1 - x1 : 3 - x1;
                            ASSERT_TRUE(draws_exactly(c, mx0, y0, mx1, y1, window));
                        }
                    }
    }
}

// Rows of q = 2 take one store a two-pixel slice where few whole slices get
// the extra pixel: minor lengths m either side of row_two_rare r for a
// remainder r of 1 and 2 (and 0, no extra pixel at all), at q = 2 and, for
// the stores beside it, q = 1 and 3; starts at four alignments, both ways,
// reversed, unclipped and clipped a pixel inside each end.
TEST_P(RowThresholds, TwoPixelSlicesEitherSideOfTheRareExtraPixel)
{
    const Layout& l = GetParam();
    const int bytes = (l.bits + 7) / 8;
    const int most_m = 2 * row_two_rare + 1, along = 3 * most_m + 2 + 4;
    Canvas c(along, most_m + 1, bytes * along + 3, l);
    ASSERT_NE(c.surface, nullptr) << SDL_GetError();
    const SDL_Rect whole = rect(0, 0, c.w, c.h), inner = rect(1, 0, c.w - 2, c.h);
    for (int r = 0; r <= 2; ++r)
        for (int m = std::max(r + 1, row_two_rare * r - 1); m <= std::max(3, row_two_rare * r + 1); ++m)
            for (int q = 1; q <= 3; ++q)
                for (int start = 0; start < 4; ++start) {
                    const int x0 = start, x1 = start + q * m + r, y1 = m;
                    for (const SDL_Rect& window : {whole, inner}) {
                        SDL_Rect set = window;
                        SDL_SetClipRect(c.surface, &set);
                        ASSERT_TRUE(draws_exactly(c, x0, 0, x1, y1, window));
                        ASSERT_TRUE(draws_exactly(c, x1, y1, x0, 0, window));
                        ASSERT_TRUE(draws_exactly(c, c.w - 1 - x0, 0, c.w - 1 - x1, y1, window));
                    }
                }
}

INSTANTIATE_TEST_SUITE_P(Library, RowThresholds, ::testing::Values(xrgb8888, rgb888, argb1555, index8), bits_name);

// ----------------------------------------------------------------------------
// Clip rectangles by kind: set through SDL, or (as a caller may) written into
// the surface's fields, where the call must keep inside the surface itself.

struct ClipCase {
    const char* name;
    SDL_Rect asked;   // x, y, w, h
    bool by_fields;   // written into clip_rect, not through SDL_SetClipRect
    SDL_Rect window;  // the part of the surface that may be drawn on
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class Clips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clips, EveryLineWritesOnlyInsideTheWindow)
{
    const ClipCase& cc = GetParam();
    Canvas c(9, 7, 4 * 9 + 4, argb8888);
    ASSERT_NE(c.surface, nullptr) << SDL_GetError();
    if (cc.by_fields) {
        c.surface->clip_rect = cc.asked;
    } else {
        SDL_Rect asked = cc.asked;
        SDL_SetClipRect(c.surface, &asked);
    }
    for_every_line(c, [&](int x0, int y0, int x1, int y1) {
        EXPECT_TRUE(draws_exactly(c, x0, y0, x1, y1, cc.window));
        return !HasFailure();
    });
}

const ClipCase clips[] = {
    {"inside", rect(2, 1, 4, 3), false, rect(2, 1, 4, 3)},
    {"one_pixel", rect(4, 3, 1, 1), false, rect(4, 3, 1, 1)},
    {"on_the_left_and_top_edges", rect(0, 0, 3, 2), false, rect(0, 0, 3, 2)},
    {"on_the_right_and_bottom_edges", rect(5, 4, 4, 3), false, rect(5, 4, 4, 3)},
    {"one_column_on_the_right_edge", rect(8, 0, 1, 7), false, rect(8, 0, 1, 7)},
    {"the_whole_surface", rect(0, 0, 9, 7), false, rect(0, 0, 9, 7)},
    {"empty", rect(3, 3, 0, 0), false, rect(0, 0, 0, 0)},
    {"larger_than_the_surface", rect(-5, -5, 40, 40), false, rect(0, 0, 9, 7)},
    {"empty_by_fields", rect(3, 2, 0, 4), true, rect(0, 0, 0, 0)},
    {"larger_than_the_surface_by_fields", rect(-5, -3, 40, 30), true, rect(0, 0, 9, 7)},
    {"over_the_right_edge_by_fields", rect(6, 2, 10, 3), true, rect(6, 2, 3, 3)},
    {"beyond_the_surface_by_fields", rect(12, 9, 4, 4), true, rect(0, 0, 0, 0)},
    // SDL2's int width holds -3; SDL 1.2's 16 unsigned bits read it as 65533.
    {"negative_width_by_fields", rect(5, 2, -3, 4), true,
     sizeof(SDL_Rect::w) < sizeof(int) ? rect(5, 2, 4, 4) : rect(0, 0, 0, 0)},
};

INSTANTIATE_TEST_SUITE_P(Library, Clips, ::testing::ValuesIn(clips),
                         [](const ::testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.name); });

// ----------------------------------------------------------------------------
// Endpoints at int's limits, each line in three clip rectangles at each depth.

struct FarCase {
    const char* name;
    int x0, y0, x1, y1;
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

class FarEndpoints : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarEndpoints, DrawExactlyTheirPixelsInTheClipRectangle)
{
    const FarCase& f = GetParam();
    // At every depth: where the walk enters is a byte offset of the depth.
    for (const Layout& l : {bgra8888, rgb888, rgb565, index8}) {
        const int bytes = l.bits / 8;
        Canvas c(16, 12, bytes * 16 + 7, l);
        ASSERT_NE(c.surface, nullptr) << SDL_GetError();
        for (const SDL_Rect window : {rect(0, 0, 16, 12), rect(3, 2, 9, 7), rect(15, 0, 1, 12)}) {
            SDL_Rect set = window;
            SDL_SetClipRect(c.surface, &set);
            EXPECT_TRUE(draws_exactly(c, f.x0, f.y0, f.x1, f.y1, window)) << l.bits << " bits";
            EXPECT_TRUE(draws_exactly(c, f.x1, f.y1, f.x0, f.y0, window)) << l.bits << " bits, reversed";
        }
    }
}

const FarCase far_cases[] = {
    {"corner_to_corner_of_int", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"other_corners_of_int", INT_MIN, INT_MAX, INT_MAX, INT_MIN},
    {"all_of_x_across_the_middle", INT_MIN, 5, INT_MAX, 6},
    {"all_of_x_down_the_surface", INT_MIN, -1, INT_MAX, 12},
    {"all_of_y_down_a_column", 7, INT_MIN, 8, INT_MAX},
    {"all_of_y_across_the_surface", -1, INT_MIN, 16, INT_MAX},
    {"from_far_left_to_inside", INT_MIN, 3, 10, 4},
    {"from_inside_to_far_below", 4, 4, 5, INT_MAX},
    {"horizontal_through_all_of_x", INT_MIN, 11, INT_MAX, 11},
    {"vertical_through_all_of_y", 0, INT_MIN, 0, INT_MAX},
    {"diagonal_from_far_up_left", INT_MIN + 3, INT_MIN + 3, 5, 5},
    {"missing_at_the_far_corner", INT_MAX, INT_MAX, INT_MAX - 1, INT_MIN},
    {"both_ends_at_int_max", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
};

INSTANTIATE_TEST_SUITE_P(Library, FarEndpoints, ::testing::ValuesIn(far_cases),
                         [](const ::testing::TestParamInfo<FarCase>& i) { return std::string(i.param.name); });

// ----------------------------------------------------------------------------
// What it refuses: -1, an SDL error naming the call and what is wrong,
// nothing written, and no crash.

enum class Fault { null_surface, no_format, no_pixel_memory, bytes_per_pixel_0, bytes_per_pixel_5 };

struct RefusedCase {
    const char* name;
    Fault fault;
    const char* said;  // in the error
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, WritesNothingAndSaysWhy)
{
    const RefusedCase& rc = GetParam();
    Canvas c(8, 6, 4 * 8, xrgb8888);
    ASSERT_NE(c.surface, nullptr) << SDL_GetError();
    // The faults a careless caller can hand over, each undone before the
    // surface is freed.
    SDL_Surface* target = c.surface;
    SDL_PixelFormat* const format = c.surface->format;
    SDL_PixelFormat odd = *format;
    void* const pixels = c.surface->pixels;
    switch (rc.fault) {
    case Fault::null_surface: target = nullptr; break;
    case Fault::no_format: c.surface->format = nullptr; break;
    case Fault::no_pixel_memory: c.surface->pixels = nullptr; break;
    case Fault::bytes_per_pixel_0: odd.BytesPerPixel = 0; c.surface->format = &odd; break;
    case Fault::bytes_per_pixel_5: odd.BytesPerPixel = 5; c.surface->format = &odd; break;
    }
    SDL_ClearError();
    const int status = runslice_line(target, 0, 0, 7, 5, ink);
    const std::string error = SDL_GetError();
    c.surface->format = format;
    c.surface->pixels = pixels;
    EXPECT_EQ(status, -1);
    EXPECT_NE(error.find(rc.said), std::string::npos) << error;
    EXPECT_NE(error.find("runslice_line"), std::string::npos) << error;
    EXPECT_EQ(describe_difference(c, expected_memory(c, {}, ink), rc.name), "");
}

const RefusedCase refused[] = {
    {"null_surface", Fault::null_surface, "the surface is NULL"},
    {"no_format", Fault::no_format, "has no format"},
    {"no_pixel_memory", Fault::no_pixel_memory, "has no pixel memory"},
    {"bytes_per_pixel_0", Fault::bytes_per_pixel_0, "has 0 bytes a pixel"},
    {"bytes_per_pixel_5", Fault::bytes_per_pixel_5, "has 5 bytes a pixel"},
};

INSTANTIATE_TEST_SUITE_P(Library, Refused, ::testing::ValuesIn(refused),
                         [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// Nothing to draw on (an empty clip rectangle, an empty surface) needs no
// memory: 0, as SDL_FillRect gives there, even with none.
TEST(Library, AnEmptyClipRectangleNeedsNoPixelMemory)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(nullptr, 8, 6, 32, 32, xrgb8888.r, xrgb8888.g, xrgb8888.b, 0);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    SDL_Rect empty = rect(2, 2, 0, 0);
    SDL_SetClipRect(s, &empty);
    EXPECT_EQ(runslice_line(s, 0, 0, 7, 5, ink), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// ----------------------------------------------------------------------------
// A surface that must be locked: run-length encoded once blitted with a
// colour key. A blit copies the encoded pixels, which are made again from
// the surface's memory only when a lock ends: lines drawn without the lock
// do not show in the next blit, and a lock left held shows in the count.

TEST(Library, LocksASurfaceThatMustBeLockedAndUnlocksIt)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, 16, 12, 32, argb8888.r, argb8888.g, argb8888.b, 0);
    SDL_Surface* shown = SDL_CreateRGBSurface(0, 16, 12, 32, argb8888.r, argb8888.g, argb8888.b, 0);
    ASSERT_TRUE(s != nullptr && shown != nullptr) << SDL_GetError();
    SDL_FillRect(s, nullptr, 0);
#if SDL_MAJOR_VERSION >= 2
    SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(s, 1);
#else
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
#endif
    SDL_BlitSurface(s, nullptr, shown, nullptr);  // encodes it
    ASSERT_TRUE(SDL_MUSTLOCK(s)) << "the surface does not need locking: the test shows nothing";

    const Uint32 value = SDL_MapRGB(s->format, 0xF0, 0x9A, 0x12), background = 0x102030;
    struct { int x0, y0, x1, y1; } lines[] = {{1, 1, 14, 6}, {-30, 11, 40, -3}, {3, 0, 3, 11}};
    std::vector<Pixel> drawn;
    for (const auto& l : lines) {
        ASSERT_EQ(runslice_line(s, l.x0, l.y0, l.x1, l.y1, value), 0) << SDL_GetError();
        EXPECT_EQ(s->locked, 0) << line_name(l.x0, l.y0, l.x1, l.y1) << " left the surface locked";
        for (const Pixel& p : reference_line(l.x0, l.y0, l.x1, l.y1, 16, 12))
            drawn.push_back(p);
    }
    SDL_FillRect(shown, nullptr, background);
    SDL_BlitSurface(s, nullptr, shown, nullptr);
    std::string actual, expected;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            Uint32 v;
            std::memcpy(&v, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + 4 * x, 4);
            actual += v == value ? '#' : v == background ? '.' : '?';
            bool on = false;
            for (const Pixel& p : drawn)
                on = on || (p.first == x && p.second == y);
            expected += on ? '#' : '.';
        }
        actual += '\n';
        expected += '\n';
    }
    EXPECT_EQ(actual, expected);
    SDL_FreeSurface(shown);
    SDL_FreeSurface(s);
}

}  // namespace
