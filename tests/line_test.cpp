// The drawer against hand-worked lines and the exact reference, on canary surfaces.
#include "raster/line.h"
#include "tests/examples.h"
#include "tests/reference.h"
#include "tests/surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

const RgbColor red = {255, 0, 0};

// Draws one line on a fresh canary surface and compares every byte of the
// memory with the reference pixels written in red.
::testing::AssertionResult draws_exactly(Guarded& g, int x0, int y0, int x1, int y1,
                                         const std::vector<Pixel>& pixels, const std::string& name)
{
    reset_guarded(g);
    draw_line(x0, y0, x1, y1, red);
    const std::string difference =
        describe_difference(g, expected_memory(g, pixels, SDL_MapRGB(g.surface->format, 255, 0, 0)), name);
    if (difference.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " (" << x0 << "," << y0 << ")-(" << x1 << ","
                                         << y1 << ") on " << g.w << "x" << g.h << " pitch "
                                         << g.pitch << ": " << difference;
}

TEST(Drawer, WorkedExamplesWriteExactlyTheirPixels)
{
    Guarded g;
    make_guarded(g, 20, 10, 80);
    for (const Example& e : worked_examples())
        EXPECT_TRUE(draws_exactly(g, e.x0, e.y0, e.x1, e.y1, flatten(parse_runs(e.drawn)), e.shows));
    free_guarded(g);
}

// Every line between two pixels of the surface, both directions, the
// endpoints coinciding included. The pitches step rows by bytes that are not
// a multiple of 4, and far wider than the rows. The long flat and tall
// surfaces give whole slices of every length up to 45, so every store
// pattern the drawer picks by slice length draws on them; the narrow tall
// ones, with pitches of 64 and 1024 bytes, have columns long enough for the
// paced column stores.
TEST(Drawer, EveryLineOfSmallSurfacesIsTheNearestPixelLine)
{
    struct Shape { int w, h, pitch; };
    const Shape shapes[] = {{10, 7, 40}, {10, 7, 41}, {10, 7, 42}, {10, 7, 43}, {10, 7, 211},
                            {17, 13, 68}, {90, 5, 361}, {5, 90, 23}, {4, 40, 64}, {3, 40, 1024}};
    long lines = 0;
    for (const Shape& s : shapes) {
        Guarded g;
        make_guarded(g, s.w, s.h, s.pitch);
        int failures = 0;
        for (int a = 0; a < s.w * s.h && failures < 5; ++a)
            for (int b = 0; b < s.w * s.h && failures < 5; ++b) {
                const int x0 = a % s.w, y0 = a / s.w, x1 = b % s.w, y1 = b / s.w;
                const auto pixels = reference_line(x0, y0, x1, y1, s.w, s.h);
                ASSERT_EQ(pixels.size(), std::size_t(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1));
                const auto drawn = draws_exactly(g, x0, y0, x1, y1, pixels, "exhaustive");
                if (!drawn) {
                    ADD_FAILURE() << drawn.message();
                    ++failures;
                }
                ++lines;
            }
        free_guarded(g);
    }
    RecordProperty("lines_checked", int(lines));
    std::printf("lines checked exhaustively: %ld\n", lines);
}

TEST(Drawer, PixelValueComesFromTheSurfacesOwnFormat)
{
    struct Case { const char* shows; Uint32 rmask, gmask, bmask; RgbColor colour; Uint32 value; };
    const Case cases[] = {
        {"bgr_red", 0x000000FF, 0x0000FF00, 0x00FF0000, {255, 0, 0}, 0x000000FF},
        {"bgr_blue", 0x000000FF, 0x0000FF00, 0x00FF0000, {0, 0, 255}, 0x00FF0000},
        {"rgba_mixed", 0xFF000000, 0x00FF0000, 0x0000FF00, {0x12, 0x34, 0x56}, 0x12345600},
        {"xrgb_mixed", 0x00FF0000, 0x0000FF00, 0x000000FF, {0x12, 0x34, 0x56}, 0x00123456},
    };
    for (const Case& c : cases) {
        Guarded g;
        make_guarded(g, 8, 8, 32, c.rmask, c.gmask, c.bmask);
        const int ends[][4] = {{1, 1, 6, 3}, {2, 0, 2, 7}, {0, 5, 7, 5}, {0, 0, 5, 5}, {3, 0, 5, 7}};
        for (const auto& e : ends) {
            reset_guarded(g);
            draw_line(e[0], e[1], e[2], e[3], c.colour);
            const auto expected = expected_memory(g, reference_line(e[0], e[1], e[2], e[3], 8, 8), c.value);
            EXPECT_EQ(describe_difference(g, expected, c.shows), "") << c.shows;
        }
        free_guarded(g);
    }
}

// One slice from (x, y): its pixels, and where it leaves the position: one
// row down and one pixel on along x from the slice's last pixel. Lengths up
// to 40 take every store width; pitch 163 leaves the rows unaligned.
TEST(Slices, EachSliceWritesItsRunAndLeavesThePositionOnTheNextSlice)
{
    struct Case { const char* shows; bool row; int x, y, xstep, length; };
    const Case cases[] = {
        {"row_right_one_pixel", true, 3, 2, 1, 1},     {"row_left_one_pixel", true, 3, 2, -1, 1},
        {"row_right_3", true, 0, 0, 1, 3},             {"row_left_3", true, 39, 4, -1, 3},
        {"row_right_9", true, 5, 1, 1, 9},             {"row_left_9", true, 20, 3, -1, 9},
        {"row_right_40_whole_row", true, 0, 3, 1, 40}, {"row_left_40_whole_row", true, 39, 1, -1, 40},
        {"column_right_one_pixel", false, 7, 0, 1, 1}, {"column_left_one_pixel", false, 7, 0, -1, 1},
        {"column_right_5", false, 0, 0, 1, 5},         {"column_left_5", false, 39, 0, -1, 5},
        {"column_right_3_from_row_2", false, 12, 2, 1, 3},
    };
    for (const int pitch : {160, 163}) {
        Guarded g;
        make_guarded(g, 40, 6, pitch);
        for (const Case& c : cases) {
            reset_guarded(g);
            const int last_x = c.row ? c.x + c.xstep * (c.length - 1) : c.x;
            const int last_y = c.row ? c.y : c.y + c.length - 1;
            std::ptrdiff_t at = offset_of(g, c.x, c.y);
            (c.row ? plot_horizontal_slice : plot_vertical_slice)(at, c.xstep, c.length, red);
            const auto pixels = reference_line(c.x, c.y, last_x, last_y, g.w, g.h);
            const Uint32 value = SDL_MapRGB(g.surface->format, 255, 0, 0);
            EXPECT_EQ(describe_difference(g, expected_memory(g, pixels, value), c.shows), "")
                << c.shows << " pitch " << pitch;
            EXPECT_EQ(at, offset_of(g, last_x + c.xstep, last_y + 1)) << c.shows << " pitch " << pitch;
        }
        free_guarded(g);
    }
}

TEST(Clipping, HandWorkedLinesWriteOnlyTheirVisiblePixels)
{
    Guarded g;
    make_guarded(g, 16, 12, 72);
    for (const Example& e : clipped_examples()) {
        const auto pixels = flatten(parse_runs(e.drawn));
        EXPECT_EQ(pixels, reference_line(e.x0, e.y0, e.x1, e.y1, 16, 12)) << e.shows;
        EXPECT_TRUE(draws_exactly(g, e.x0, e.y0, e.x1, e.y1, pixels, e.shows));
    }
    free_guarded(g);
}

TEST(Clipping, EdgesCornersAndIntLimitsMatchTheReference)
{
    if (!reference_handles_int_limits())
        GTEST_SKIP() << "no 128-bit integers for the reference";
    Guarded g;
    make_guarded(g, 16, 12, 72);
    for (const Example& e : clipped_cases()) {
        const auto pixels = reference_line(e.x0, e.y0, e.x1, e.y1, 16, 12);
        EXPECT_TRUE(draws_exactly(g, e.x0, e.y0, e.x1, e.y1, pixels, e.shows));
        EXPECT_TRUE(draws_exactly(g, e.x1, e.y1, e.x0, e.y0, pixels, e.shows));
    }
    free_guarded(g);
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
    if (!reference_handles_int_limits())
        GTEST_SKIP() << "no 128-bit integers for the reference";
    std::mt19937 rng(20261222);
    Guarded g;
    make_guarded(g, 16, 12, 75);
    int failures = 0;
    long visible = 0;
    for (int i = 0; i < 200000 && failures < 5; ++i) {
        const int x0 = random_coordinate(rng, 16), y0 = random_coordinate(rng, 12);
        int x1 = random_coordinate(rng, 16), y1 = random_coordinate(rng, 12);
        // Every fourth line aims through the surface from far away.
        if (i % 4 == 0) {
            x1 = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, 2LL * (rng() % 16) - x0)));
            y1 = int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, 2LL * (rng() % 12) - y0)));
        }
        const auto pixels = reference_line(x0, y0, x1, y1, 16, 12);
        visible += long(pixels.size());
        const auto drawn = draws_exactly(g, x0, y0, x1, y1, pixels, "random_far");
        if (!drawn) {
            ADD_FAILURE() << drawn.message();
            ++failures;
        }
    }
    std::printf("visible pixels checked: %ld\n", visible);
    EXPECT_GT(visible, 100000) << "too few lines crossed the surface to show anything";
    free_guarded(g);
}

}  // namespace
