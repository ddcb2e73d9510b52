// The drawer against hand-worked lines and the exact reference, on canary surfaces.
#include "raster/line.h"
#include "raster/thresholds.h"
#include "tests/columns.h"
#include "tests/examples.h"
#include "tests/failures.h"
#include "tests/reference.h"
#include "tests/screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <tuple>

namespace {

// Three different components, so that a path that mixes them up shows.
const RgbColor ink = {0xF0, 0x9A, 0x12};

// The row thresholds, bytes of a slice's base length, in the demo's pixels
// of 4 bytes.
std::vector<int> row_pixel_thresholds()
{
    std::vector<int> pixels;
    for (const int t : row_thresholds)
        pixels.push_back(t / 4);
    return pixels;
}

Uint32 ink_value(const Screen& g) { return SDL_MapRGB(g.surface->format, ink.r, ink.g, ink.b); }

// Draws one line on a fresh canary surface and compares every byte of the
// memory with the reference pixels written in ink.
::testing::AssertionResult draws_exactly(Screen& g, int x0, int y0, int x1, int y1,
                                         const std::vector<Pixel>& pixels, const std::string& name)
{
    g.reset();
    draw_line(x0, y0, x1, y1, ink);
    const std::string line = "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) +
                             "," + std::to_string(y1) + ")";
    const std::string difference =
        describe_difference(g, expected_memory(g, pixels, ink_value(g)), name + "_" + line);
    if (difference.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " (" << x0 << "," << y0 << ")-(" << x1 << ","
                                         << y1 << ") on " << g.w << "x" << g.h << " pitch "
                                         << g.pitch << ": " << difference;
}

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, WritesExactlyItsPixels)
{
    const Example& e = GetParam();
    Screen g(20, 10, 80);
    EXPECT_TRUE(draws_exactly(g, e.x0, e.y0, e.x1, e.y1, flatten(parse_runs(e.drawn)), e.shows));
}

INSTANTIATE_TEST_SUITE_P(Drawer, WorkedExample, ::testing::ValuesIn(worked_examples()), ByShows());

// Every line between two pixels of the surface, both directions, the
// endpoints coinciding included. The pitches step rows by bytes that are not
// a multiple of 4, and far wider than the rows; the narrow tall ones, at
// 64 bytes and at each pitch where this machine bursts column stores
// (tests/columns.h), have columns longer than a burst. Besides these, each
// length at which the drawer changes its store pattern at any pitch gets a
// flat (or tall) surface just long enough for whole slices of base lengths
// one below it to one above it, with and without the extra pixel: three
// whole slices of q + 1 and one more pixel fit in 3T + 8. (The lengths at
// which only a burst pitch changes them: library_test's ColumnThresholds.)
struct Shape { int w, h, pitch; };

void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h << " pitch " << s.pitch; }

std::string shape_name(const ::testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_pitch_" +
           std::to_string(info.param.pitch);
}

std::vector<Shape> exhaustive_shapes()
{
    std::vector<Shape> shapes = {{10, 7, 40}, {10, 7, 41}, {10, 7, 42}, {10, 7, 43}, {10, 7, 211},
                                 {17, 13, 68}, {90, 5, 361}, {5, 90, 23}, {4, 40, 64}};
    for (const int pitch : burst_pitches()) {
        shapes.push_back({3, std::max(40, longest_burst(pitch) + 8), pitch});
        // Where lines of unrolled slices are burst, from base length q on:
        // lines of q and of each longer unrolled q that store a burst and a
        // slice more.
        if (const int q = least_unrolled_burst(pitch, 4)) {
            const int burst = burst_of(pitch, q, 4);
            shapes.push_back({std::min((burst + q - 1) / q + 1, pitch / 4), burst + column_unrolled_to + 2, pitch});
        }
    }
    for (const int t : row_pixel_thresholds())
        shapes.push_back({3 * t + 8, 5, 4 * (3 * t + 8) + 3});
    for (const int t : column_thresholds)
        shapes.push_back({5, 3 * t + 8, 4 * 5 + 1});
    // Rows of q = 2 with one extra pixel over m = row_two_rare + 1 slices,
    // and so those of fewer slices, at the rule's other side.
    shapes.push_back({2 * (row_two_rare + 1) + 2, row_two_rare + 2, 4 * (2 * row_two_rare + 4) + 1});
    return shapes;
}

// The (q, extra pixel) of each whole slice of the line: its runs along the
// major axis but the first and the last.
void note_whole_slices(const std::vector<Pixel>& pixels, bool wide, std::set<std::pair<int, int>>& seen)
{
    const int major = int(pixels.size()) - 1;
    const int minor = wide ? std::abs(pixels.back().second - pixels.front().second)
                           : std::abs(pixels.back().first - pixels.front().first);
    if (minor < 2 || minor >= major)
        return;
    std::vector<int> runs = {1};
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const bool same = wide ? pixels[i].second == pixels[i - 1].second : pixels[i].first == pixels[i - 1].first;
        if (same)
            ++runs.back();
        else
            runs.push_back(1);
    }
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        seen.insert({major / minor, runs[i] - major / minor});
}

class SmallSurface : public ::testing::TestWithParam<Shape> {};

TEST_P(SmallSurface, EveryLineIsTheNearestPixelLine)
{
    const Shape& s = GetParam();
    Screen g(s.w, s.h, s.pitch);
    FirstFailures failures;
    long lines = 0;
    for (int a = 0; a < s.w * s.h && !failures.enough(); ++a)
        for (int b = 0; b < s.w * s.h && !failures.enough(); ++b) {
            const int x0 = a % s.w, y0 = a / s.w, x1 = b % s.w, y1 = b / s.w;
            const auto pixels = reference_line(x0, y0, x1, y1, s.w, s.h);
            ASSERT_EQ(pixels.size(), std::size_t(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1));
            failures.check(draws_exactly(g, x0, y0, x1, y1, pixels, "exhaustive"));
            ++lines;
        }
    RecordProperty("lines_checked", int(lines));
}

INSTANTIATE_TEST_SUITE_P(Drawer, SmallSurface, ::testing::ValuesIn(exhaustive_shapes()), shape_name);

// The column rule (raster/thresholds.h) on caches of 12 and 8 ways: the
// sets a column's lines fall in, and the burst of a line whose column runs
// are q long, 0 for none.
struct BurstCase { const char* shows; CacheGeometry cache; int pitch, q, bytes, sets, burst; };
const BurstCase burst_cases[] = {
    {"one_set", {64, 12, 64}, 4096, 64, 4, 1, 24},
    {"two_sets", {64, 12, 64}, 2048, 8, 4, 2, 36},
    {"four_sets_far_memory", {64, 12, 64}, 5120, 8, 4, 4, 60},
    {"four_sets_small_surface", {64, 12, 64}, 1024, 49, 4, 4, 60},
    {"eight_sets_short_slices_tight", {64, 12, 64}, 2560, column_burst_q_from - 1, 4, 8, 0},
    {"eight_sets_long_slices_burst", {64, 12, 64}, 2560, column_burst_q_from, 4, 8, 108},
    {"sixteen_sets_tight", {64, 12, 64}, 3328, 1199, 4, 16, 0},
    {"no_multiple_of_a_line_every_set", {64, 12, 64}, 5124, 1199, 4, 64, 0},
    {"two_rows_a_line_every_set", {64, 12, 64}, 32, 1199, 4, 64, 0},
    {"eight_ways_eight_sets_burst", {64, 8, 64}, 2560, 8, 4, 8, 72},
    {"eight_ways_sixteen_sets_short_slices_tight", {64, 8, 64}, 256, 8, 4, 16, 0},
    // A burst of a sloped line spans burst * bytes / q bytes along x: burst
    // below a line's width, tight from it.
    {"four_sets_unrolled_4_within_a_line_burst", {64, 12, 64}, 5120, 4, 4, 4, 60},
    {"four_sets_unrolled_3_across_a_line_tight", {64, 12, 64}, 5120, 3, 4, 4, 0},
    {"four_sets_two_byte_unrolled_2_burst", {64, 12, 64}, 5120, 2, 2, 4, 60},
    {"one_set_unrolled_2_burst", {64, 12, 64}, 4096, 2, 4, 1, 24},
    {"one_set_unrolled_1_tight", {64, 12, 64}, 4096, 1, 4, 1, 0},
    {"one_set_one_byte_unrolled_1_burst", {64, 12, 64}, 4096, 1, 1, 1, 24},
    {"eight_ways_one_set_unrolled_1_spanning_a_line_tight", {64, 8, 64}, 4096, 1, 4, 1, 0},
    {"eight_ways_one_set_unrolled_2_burst", {64, 8, 64}, 4096, 2, 4, 1, 16},
};
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.shows; }

class ColumnRule : public ::testing::TestWithParam<BurstCase> {};

TEST_P(ColumnRule, SetsAndBurstFollowTheCache)
{
    const BurstCase& c = GetParam();
    EXPECT_EQ(column_sets(c.pitch, c.cache), c.sets);
    EXPECT_EQ(column_burst_for(c.pitch, c.cache, c.q, c.bytes), c.burst);
}

INSTANTIATE_TEST_SUITE_P(Drawer, ColumnRule, ::testing::ValuesIn(burst_cases), ByShows());

// The drawer's shortcut (raster/cache.h) on this machine, at each depth,
// at every pitch up to twice a way of the cache and each power of two
// above, for every q up to the longest burst and past column_burst_q_from:
// where it tells a line tight, the rule does not burst it; where it cannot
// tell a line of q below column_burst_q_from, the rule bursts some line of
// that depth there, whose q is as long at most where q is unrolled.
template <int B>
void expect_shortcut_tells_only_tight_lines_tight(const std::vector<int>& pitches)
{
    column_burst<B>(1, 1);  // fills the word
    for (const int pitch : pitches) {
        int least = 0;  // the least q burst here, 0 for none
        for (int q = column_burst_q_from - 1; q >= 1; --q)
            if (burst_of(pitch, q, B) > 0)
                least = q;
        const bool tight_unrolled[] = {surely_tight<B, 1>(pitch, 1), surely_tight<B, 2>(pitch, 2),
                                       surely_tight<B, 3>(pitch, 3), surely_tight<B, 4>(pitch, 4)};
        static_assert(column_unrolled_to == 4, "one for each unrolled length");
        for (int q = 1; q <= std::max(column_burst_q_from, longest_burst(pitch)) + 1; ++q) {
            const bool unrolled = q <= column_unrolled_to;
            const bool tight = unrolled ? tight_unrolled[q - 1] : surely_tight<B, 0>(pitch, q);
            const std::string where =
                "pitch " + std::to_string(pitch) + ", q " + std::to_string(q) + ", " + std::to_string(B) + " bytes";
            if (tight) {
                ASSERT_EQ(burst_of(pitch, q, B), 0) << where;
            } else if (q < column_burst_q_from) {
                ASSERT_TRUE(least > 0 && least <= (unrolled ? q : column_burst_q_from - 1)) << where;
            }
        }
    }
}

TEST(ColumnRule, ShortcutTellsOnlyTightLinesTight)
{
    const CacheGeometry g = first_level();
    std::vector<int> pitches;
    for (int pitch = 1; pitch <= 2 * g.sets * g.line; ++pitch)
        pitches.push_back(pitch);
    for (std::int64_t pitch = 4 * std::int64_t(g.sets) * g.line; pitch <= INT_MAX; pitch *= 2)
        pitches.push_back(int(pitch));
    expect_shortcut_tells_only_tight_lines_tight<1>(pitches);
    expect_shortcut_tells_only_tight_lines_tight<2>(pitches);
    expect_shortcut_tells_only_tight_lines_tight<3>(pitches);
    expect_shortcut_tells_only_tight_lines_tight<4>(pitches);
}

// The diagonal rule (raster/thresholds.h): the lines of one set that a run
// `step` bytes a pixel wants in a row, and the parts one of `count` pixels
// is stored in. Steps a pitch and a pixel of 1 to 4 bytes, either way.
struct PartsCase { const char* shows; CacheGeometry cache; int step, count, set_lines, parts; };
const PartsCase parts_cases[] = {
    {"one_set_rightward", {64, 12, 64}, 4096 + 4, 601, 16, 16},
    {"one_set_leftward", {64, 12, 64}, 4096 - 4, 601, 16, 16},
    {"one_set_too_short_for_two_parts", {64, 12, 64}, 4096 + 4, 31, 16, 1},
    {"one_set_two_parts", {64, 12, 64}, 4096 + 4, 32, 16, 2},
    {"one_set_short_of_three_parts", {64, 12, 64}, 4096 + 4, 47, 16, 2},
    {"one_set_short_of_the_most_parts", {64, 12, 64}, 4096 + 4, 255, 16, 15},
    {"one_set_the_most_parts", {64, 12, 64}, 4096 + 4, 256, 16, 16},
    {"one_set_one_byte", {64, 12, 64}, 4096 + 1, 601, 64, 9},
    {"one_set_three_bytes_leftward", {64, 12, 64}, 4096 - 3, 601, 22, 16},
    {"one_set_as_many_ways_as_lines", {64, 16, 64}, 4096 + 4, 601, 16, 1},
    {"one_set_two_ways_of_pitch", {64, 12, 64}, 8192 + 4, 601, 16, 16},
    {"two_sets_two_bytes", {64, 12, 64}, 2048 + 2, 601, 16, 16},
    {"two_sets_four_bytes", {64, 12, 64}, 2048 + 4, 601, 8, 1},
    {"four_sets", {64, 12, 64}, 5120 + 4, 601, 4, 1},
    {"eight_sets", {64, 12, 64}, 2560 - 4, 601, 2, 1},
    {"step_a_multiple_of_a_line", {64, 12, 64}, 4096, 601, 0, 1},
    {"a_row_shorter_than_a_line", {64, 12, 64}, 20 + 4, 601, 1, 1},
    {"eight_ways_of_32_byte_lines", {128, 8, 32}, 4096 + 4, 601, 8, 1},
    {"eight_ways_of_32_byte_lines_two_bytes", {128, 8, 32}, 4096 + 2, 601, 16, 24},
};
void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.shows; }

class DiagonalRule : public ::testing::TestWithParam<PartsCase> {};

TEST_P(DiagonalRule, PartsFollowTheCache)
{
    const PartsCase& c = GetParam();
    EXPECT_EQ(diagonal_set_lines(c.step, c.cache), c.set_lines);
    EXPECT_EQ(diagonal_parts_for(c.step, c.cache, c.count), c.parts);
}

INSTANTIATE_TEST_SUITE_P(Drawer, DiagonalRule, ::testing::ValuesIn(parts_cases), ByShows());

// Every diagonal, both ways and either slope, on a square surface at a
// pitch where this machine stores long diagonals in parts (tests/columns.h),
// two pixels wider than the shortest run so stored: runs from one pixel
// to either side of the rule's first threshold, odd and even, at every
// place. (Each threshold at each depth: library_test's DiagonalParts.)
TEST(Diagonals, EveryDiagonalAtAPitchOfParts)
{
    const int pitch = diagonal_parts_pitch(4);
    if (pitch == 0)
        GTEST_SKIP() << "this cache stores no diagonal in parts";
    const int side = diagonal_lengths_at(pitch, 4).front() + 2;
    Screen g(side, side, pitch);
    FirstFailures failures;
    for (int y0 = 0; y0 < side; ++y0)
        for (int x0 = 0; x0 < side; ++x0)
            for (int n = 1; y0 + n <= side; ++n)
                for (const int xstep : {1, -1}) {
                    const int x1 = x0 + xstep * (n - 1), y1 = y0 + n - 1;
                    if (x1 < 0 || x1 >= side || (n == 1 && xstep < 0))
                        continue;
                    const auto pixels = reference_line(x0, y0, x1, y1, side, side);
                    failures.check(draws_exactly(g, x0, y0, x1, y1, pixels, "diagonal"));
                    failures.check(draws_exactly(g, x1, y1, x0, y0, pixels, "diagonal_reversed"));
                }
    EXPECT_EQ(failures.count(), 0);
}

// The surfaces above reach every threshold from both sides.
TEST(SmallSurfaces, ReachEveryThresholdFromBothSides)
{
    std::set<std::pair<int, int>> rows_seen, columns_seen;
    for (const Shape& s : exhaustive_shapes())
        for (int a = 0; a < s.w * s.h; ++a)
            for (int b = 0; b < s.w * s.h; ++b) {
                const int x0 = a % s.w, y0 = a / s.w, x1 = b % s.w, y1 = b / s.w;
                const bool wide = std::abs(x1 - x0) > std::abs(y1 - y0);
                note_whole_slices(reference_line(x0, y0, x1, y1, s.w, s.h), wide, wide ? rows_seen : columns_seen);
            }
    const auto reached = [](const auto& thresholds, const std::set<std::pair<int, int>>& seen, const char* along) {
        for (const int t : thresholds)
            for (int q = t - 1; q <= t + 1; ++q)
                for (int extra = 0; extra <= 1; ++extra)
                    EXPECT_TRUE(seen.count({q, extra}))
                        << "no " << along << " line has a whole slice of " << q + extra << " pixels with base length " << q;
    };
    reached(row_pixel_thresholds(), rows_seen, "row");
    reached(column_thresholds, columns_seen, "column");
}

struct FormatCase { const char* shows; Uint32 rmask, gmask, bmask; RgbColor colour; Uint32 value; };
const FormatCase format_cases[] = {
    {"bgr_red", 0x000000FF, 0x0000FF00, 0x00FF0000, {255, 0, 0}, 0x000000FF},
    {"bgr_blue", 0x000000FF, 0x0000FF00, 0x00FF0000, {0, 0, 255}, 0x00FF0000},
    {"rgba_mixed", 0xFF000000, 0x00FF0000, 0x0000FF00, {0x12, 0x34, 0x56}, 0x12345600},
    {"xrgb_mixed", 0x00FF0000, 0x0000FF00, 0x000000FF, {0x12, 0x34, 0x56}, 0x00123456},
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.shows; }

class PixelFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormat, ValueComesFromTheSurfacesOwnFormat)
{
    const FormatCase& c = GetParam();
    Screen g(8, 8, 32, c.rmask, c.gmask, c.bmask);
    const int ends[][4] = {{1, 1, 6, 3}, {2, 0, 2, 7}, {0, 5, 7, 5}, {0, 0, 5, 5}, {3, 0, 5, 7}};
    for (const auto& e : ends) {
        g.reset();
        draw_line(e[0], e[1], e[2], e[3], c.colour);
        const auto expected = expected_memory(g, reference_line(e[0], e[1], e[2], e[3], 8, 8), c.value);
        EXPECT_EQ(describe_difference(g, expected, c.shows), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Drawer, PixelFormat, ::testing::ValuesIn(format_cases), ByShows());

// One slice from (x, y): its pixels, and where it leaves the position: one
// row down and one pixel on along x from the slice's last pixel (for a
// slice of no pixels, one row down for a row, one pixel on for a column).
// Lengths up to 40 take every store width; pitch 163 leaves the rows
// unaligned, and at a pitch whose columns fall in one first-level set
// column runs are burst.
struct SliceCase { const char* shows; bool row; int x, y, xstep, length; };
const SliceCase slice_cases[] = {
    {"row_right_one_pixel", true, 3, 2, 1, 1},     {"row_left_one_pixel", true, 3, 2, -1, 1},
    {"row_right_3", true, 0, 0, 1, 3},             {"row_left_3", true, 39, 4, -1, 3},
    {"row_right_9", true, 5, 1, 1, 9},             {"row_left_9", true, 20, 3, -1, 9},
    {"row_right_40_whole_row", true, 0, 3, 1, 40}, {"row_left_40_whole_row", true, 39, 1, -1, 40},
    {"row_right_no_pixels", true, 3, 2, 1, 0},     {"row_left_no_pixels", true, 3, 2, -1, 0},
    {"column_right_one_pixel", false, 7, 0, 1, 1}, {"column_left_one_pixel", false, 7, 0, -1, 1},
    {"column_right_5", false, 0, 0, 1, 5},         {"column_left_5", false, 39, 0, -1, 5},
    {"column_right_3_from_row_2", false, 12, 2, 1, 3},
    {"column_right_no_pixels", false, 7, 2, 1, 0}, {"column_left_no_pixels", false, 7, 2, -1, 0},
};
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.shows; }

class Slice : public ::testing::TestWithParam<std::tuple<SliceCase, int>> {};

TEST_P(Slice, WritesItsRunAndLeavesThePositionOnTheNextSlice)
{
    const auto& [c, pitch] = GetParam();
    Screen g(40, 6, pitch);
    const int last_x = c.row ? c.x + c.xstep * (c.length - 1) : c.x;
    const int last_y = c.row ? c.y : c.y + c.length - 1;
    std::ptrdiff_t at = offset_of(g, c.x, c.y);
    (c.row ? plot_horizontal_slice : plot_vertical_slice)(at, c.xstep, c.length, ink);
    const auto pixels = c.length == 0 ? std::vector<Pixel>{} : reference_line(c.x, c.y, last_x, last_y, g.w, g.h);
    EXPECT_EQ(describe_difference(g, expected_memory(g, pixels, ink_value(g)), c.shows), "");
    EXPECT_EQ(at, offset_of(g, last_x + c.xstep, last_y + 1));
}

INSTANTIATE_TEST_SUITE_P(Slices, Slice, ::testing::Combine(::testing::ValuesIn(slice_cases), ::testing::Values(160, 163, pitch_of_column_sets(1))),
                         [](const ::testing::TestParamInfo<std::tuple<SliceCase, int>>& info) {
                             return std::string(std::get<0>(info.param).shows) + "_pitch_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// What a failing test leaves: the actual image shows each written pixel in
// its colour through the surface's format (on either byte order), and a
// pixel nothing wrote as dark grey.
TEST(FailureImages, ShowEachPixelInItsOwnColour)
{
    Screen g(3, 1, 12, 0x000000FF, 0x0000FF00, 0x00FF0000);
    const std::vector<Uint8> untouched = g.memory;
    draw_line(0, 0, 0, 0, {0xF0, 0x9A, 0x12});
    draw_line(2, 0, 2, 0, {0x01, 0x02, 0x03});
    // The message names the picture.
    const std::string message = describe_difference(g, untouched, "failure_image");
    const std::size_t from = message.find("images: "), to = message.find(".actual.ppm");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << message;
    const std::string path = message.substr(from + 8, to + 11 - from - 8);
    EXPECT_NE(path.find("failure_image"), std::string::npos) << path;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char image[64] = {};
    const std::size_t size = std::fread(image, 1, sizeof image, f);
    std::fclose(f);
    const std::string expected = std::string("P6\n3 1\n255\n") + "\xF0\x9A\x12" + "\x28\x28\x28" + "\x01\x02\x03";
    EXPECT_EQ(std::string(image, size), expected);
}

// The canaries see a stray byte anywhere: the first and last of each guard,
// a row's padding, and the pixels' own first and last bytes.
// On a 3 x 2 surface over 13-byte rows.
constexpr long stray_pixels = guard_bytes, stray_after = guard_bytes + 13 * 2;
struct StrayCase { const char* shows; long at; const char* where; };
const StrayCase stray_cases[] = {
    {"first_byte_of_the_guard_before", 0, "in the guard before the pixels"},
    {"last_byte_before_the_pixels", stray_pixels - 1, "in the guard before the pixels"},
    {"first_byte_of_the_pixels", stray_pixels, "at pixel (0, 0)"},
    {"a_byte_of_row_0s_padding", stray_pixels + 12, "in the padding of row 0"},
    {"last_byte_of_the_pixels", stray_pixels + 13 + 11, "at pixel (2, 1)"},
    {"first_byte_after_the_pixels", stray_after, "in the guard after the pixels"},
    {"last_byte_of_the_guard_after", stray_after + guard_bytes - 1, "in the guard after the pixels"},
};
void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.shows; }

class StrayByte : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayByte, IsFoundWhereverItIs)
{
    const StrayCase& c = GetParam();
    Screen g(3, 2, 13);
    ASSERT_EQ(long(g.memory.size()), stray_after + guard_bytes);
    const std::vector<Uint8> untouched = g.memory;
    g.memory[std::size_t(c.at)] = 0;
    const std::string message = describe_difference(g, untouched, c.shows);
    EXPECT_EQ(message.rfind(std::string("first difference ") + c.where + ";", 0), 0u) << message;
}

INSTANTIATE_TEST_SUITE_P(FailureImages, StrayByte, ::testing::ValuesIn(stray_cases), ByShows());

// A clipped line whose last visible slice is one of its whole slices, of
// the length where a row fill changes (and either side): the walk ends on a
// whole slice where an unclipped line ends on an end slice. Lines from row 0
// to row 5 on a surface 4 rows tall, entering from the left or not, on an
// unaligned pitch and an aligned one.
class LastVisibleSlice : public ::testing::TestWithParam<int> {};

TEST_P(LastVisibleSlice, IsAWholeSliceAtEachFillWidth)
{
    Screen g(64, 4, GetParam());
    for (const int t : row_pixel_thresholds())
        for (const int q : {t - 1, t, t + 1})
            for (int r = 0; r < 5; ++r)
                for (int x0 = -3 * q; x0 + 4 * q + 4 < 64; ++x0) {
                    const int x1 = x0 + 5 * q + r;
                    const auto pixels = reference_line(x0, 0, x1, 5, g.w, g.h);
                    ASSERT_TRUE(draws_exactly(g, x0, 0, x1, 5, pixels, "last_slice_whole"));
                    ASSERT_TRUE(draws_exactly(g, x1, 5, x0, 0, pixels, "last_slice_whole_reversed"));
                }
}

INSTANTIATE_TEST_SUITE_P(Clipping, LastVisibleSlice, ::testing::Values(259, 256),
                         [](const ::testing::TestParamInfo<int>& info) { return "pitch_" + std::to_string(info.param); });

class HandWorkedClip : public ::testing::TestWithParam<Example> {};

TEST_P(HandWorkedClip, WritesOnlyItsVisiblePixels)
{
    const Example& e = GetParam();
    Screen g(16, 12, 72);
    const auto pixels = flatten(parse_runs(e.drawn));
    EXPECT_EQ(pixels, reference_line(e.x0, e.y0, e.x1, e.y1, 16, 12));
    EXPECT_TRUE(draws_exactly(g, e.x0, e.y0, e.x1, e.y1, pixels, e.shows));
}

INSTANTIATE_TEST_SUITE_P(Clipping, HandWorkedClip, ::testing::ValuesIn(clipped_examples()), ByShows());

class ClippedCase : public ::testing::TestWithParam<Example> {};

TEST_P(ClippedCase, MatchesTheReferenceBothWays)
{
    const Example& e = GetParam();
    Screen g(16, 12, 72);
    const auto pixels = reference_line(e.x0, e.y0, e.x1, e.y1, 16, 12);
    EXPECT_TRUE(draws_exactly(g, e.x0, e.y0, e.x1, e.y1, pixels, e.shows));
    EXPECT_TRUE(draws_exactly(g, e.x1, e.y1, e.x0, e.y0, pixels, e.shows));
}

INSTANTIATE_TEST_SUITE_P(Clipping, ClippedCase, ::testing::ValuesIn(clipped_cases()), ByShows());

// Every line between endpoints whose coordinates are the ends of int's
// range, their neighbours, or at and beside the surface's edges: the
// divisions, products and narrowings of clipping at their limits, which the
// sanitizer build checks for overflow.
TEST(Clipping, EndpointsAtTheIntLimitsMatchTheReference)
{
    const int w = 16, h = 12;
    const auto values = [](int size) {
        return std::vector<int>{INT_MIN, INT_MIN + 1, INT_MIN + 2, -1, 0, 1, size - 1, size,
                                INT_MAX - 2, INT_MAX - 1, INT_MAX};
    };
    const std::vector<int> xs = values(w), ys = values(h);
    Screen g(w, h, 4 * w + 9);
    FirstFailures failures;
    for (const int x0 : xs)
        for (const int y0 : ys)
            for (const int x1 : xs)
                for (const int y1 : ys)
                    failures.check(draws_exactly(g, x0, y0, x1, y1, reference_line(x0, y0, x1, y1, w, h), "int_limits"));
    EXPECT_EQ(failures.count(), 0);
}

// Endpoints drawn from a mix of scales, from just off the surface out to the
// int limits, so that lines cross the surface at every angle and offset.
int random_coordinate(std::mt19937& rng, int size)
{
    const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    switch (pick) {
    case 0: return INT_MIN + std::uniform_int_distribution<int>(0, 3)(rng);
    case 1: return INT_MAX - std::uniform_int_distribution<int>(0, 3)(rng);
    case 2: case 3: return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng);
    case 4: case 5: return std::uniform_int_distribution<int>(-100000, 100000)(rng);
    default: return std::uniform_int_distribution<int>(-2 * size, 3 * size)(rng);
    }
}

TEST(Clipping, RandomFarEndpointsMatchTheReference)
{
    std::mt19937 rng(20261222);
    Screen g(16, 12, 75);
    FirstFailures failures;
    long visible = 0;
    for (int i = 0; i < 200000 && !failures.enough(); ++i) {
        const int x0 = random_coordinate(rng, 16), y0 = random_coordinate(rng, 12);
        int x1 = random_coordinate(rng, 16), y1 = random_coordinate(rng, 12);
        // Every fourth line aims through the surface from far away.
        if (i % 4 == 0) {
            x1 = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, 2LL * (rng() % 16) - x0)));
            y1 = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, 2LL * (rng() % 12) - y0)));
        }
        const auto pixels = reference_line(x0, y0, x1, y1, 16, 12);
        visible += long(pixels.size());
        failures.check(draws_exactly(g, x0, y0, x1, y1, pixels, "random_far"));
    }
    std::printf("visible pixels checked: %ld\n", visible);
    EXPECT_GT(visible, 100000) << "too few lines crossed the surface to show anything";
}

}  // namespace
