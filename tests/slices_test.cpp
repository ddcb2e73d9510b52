// The drawer's order of writing, seen through its store trace: slices,
// drawing order, each pixel once, and no run of nothing.
#include "app/fans.h"
#include "raster/line.h"
#include "raster/trace.h"
#include "tests/columns.h"
#include "tests/examples.h"
#include "tests/reference.h"
#include "tests/screen.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct StoreRun {
    std::vector<Pixel> pixels;
    Uint32 value;
    bool decided;           // a whole slice, whose length the accumulator decided
    std::int64_t decision;  // the accumulator's value then
};
std::vector<StoreRun> trace;

// The trace's runs since begin_traced_line(), pixel by pixel, into `trace`.
void read_trace()
{
    trace.clear();
    for (const TracedRun& run : traced_line().runs) {
        StoreRun stored{{}, run.value, run.decided, run.accumulator};
        for (int i = 0; i < run.count; ++i)
            stored.pixels.emplace_back(run.x + i * run.step_x, run.y + i * run.step_y);
        trace.push_back(stored);
    }
}

std::vector<std::vector<Pixel>> slices_of(int x0, int y0, int x1, int y1)
{
    begin_traced_line();
    draw_line(x0, y0, x1, y1, {255, 255, 255});
    read_trace();
    std::vector<std::vector<Pixel>> slices;
    for (const StoreRun& run : trace)
        slices.push_back(run.pixels);
    return slices;
}

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, IsDrawnInItsSlicesAndOrder)
{
    const Example& e = GetParam();
    Screen g(20, 12, 80);
    EXPECT_EQ(slices_of(e.x0, e.y0, e.x1, e.y1), parse_runs(e.drawn));
}

INSTANTIATE_TEST_SUITE_P(Traced, WorkedExample, ::testing::ValuesIn(worked_examples()), ByShows());

// Drawing order and each pixel once, over every line of the surface; the
// reverse of a line that is not horizontal is drawn the same way. The tall
// one, whose columns fall in one first-level set, has columns longer than
// a burst of column stores there (tests/columns.h).
struct Shape { int w, h, pitch; };
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h << " pitch " << s.pitch; }

class SmallSurface : public ::testing::TestWithParam<Shape> {};

TEST_P(SmallSurface, EveryLineIsWrittenOnceInOrderFromItsUpperEnd)
{
    const Shape& shape = GetParam();
    Screen g(shape.w, shape.h, shape.pitch);
    for (int a = 0; a < g.w * g.h; ++a)
        for (int b = 0; b < g.w * g.h; ++b) {
            const int x0 = a % g.w, y0 = a / g.w, x1 = b % g.w, y1 = b / g.w;
            const auto forward = flatten(slices_of(x0, y0, x1, y1));
            ASSERT_EQ(forward, reference_line(x0, y0, x1, y1, g.w, g.h))
                << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
            // Whole slices are q or q + 1 pixels, q + 1 exactly when the
            // accumulator was above 0; the end slices are not decided.
            const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
            const int q = std::min(dx, dy) > 0 ? std::max(dx, dy) / std::min(dx, dy) : 0;
            for (std::size_t i = 0; i < trace.size(); ++i) {
                const StoreRun& run = trace[i];
                ASSERT_FALSE(run.pixels.empty());
                const bool whole = dx != dy && q > 0 && i > 0 && i + 1 < trace.size();
                ASSERT_EQ(run.decided, whole) << "run " << i << " of (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
                if (whole) {
                    ASSERT_EQ(int(run.pixels.size()), q + (run.decision > 0 ? 1 : 0))
                        << "run " << i << " of (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << "), accumulator "
                        << run.decision;
                }
            }
            if (y0 != y1) {
                ASSERT_EQ(flatten(slices_of(x1, y1, x0, y0)), forward);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Traced, SmallSurface, ::testing::Values(Shape{20, 12, 80}, Shape{3, 40, pitch_of_column_sets(1)}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_pitch_" +
                                    std::to_string(info.param.pitch);
                         });

// Where a line's column stores are drained, by the rule of
// raster/thresholds.h, from the runs the trace saw: end slices, a vertical
// line's run and whole slices of q above column_unrolled_to and above the
// burst drained inside the run, after the store that completes a burst;
// other whole slices after the whole slice that completes one, a slice of
// q up to column_unrolled_to making a store a pixel, a longer one q + 1
// stores; the count carried from run to run. Each drain is given as the
// runs made by then; none where the burst is 0.
std::vector<int> drains_by_rule(int burst, int q)
{
    std::vector<int> drains;
    int left = burst;
    for (std::size_t i = 0; i < trace.size() && burst > 0; ++i) {
        const int pixels = int(trace[i].pixels.size());
        if (!trace[i].decided || (q > column_unrolled_to && q > burst)) {
            for (int k = 0; k < pixels; ++k)
                if (--left <= 0) {
                    drains.push_back(int(i) + 1);
                    left = burst;
                }
        } else if ((left -= q <= column_unrolled_to ? pixels : q + 1) <= 0) {
            drains.push_back(int(i) + 1);
            left = burst;
        }
    }
    return drains;
}

// At each pitch where this machine bursts column stores (tests/columns.h):
// lines of each unrolled base length, of the first longer one and of one
// longer than a burst, long enough for three bursts, with and without
// extra pixels, both ways along x; and vertical lines of one to three
// bursts and a store. Tight lines are never drained.
TEST(Traced, ColumnStoresAreDrainedWhereTheRuleSays)
{
    for (const int pitch : burst_pitches()) {
        const int longest = longest_burst(pitch);
        for (const int q : {1, 2, 3, 4, 5, longest + 1}) {
            const int burst = burst_of(pitch, q, 4);
            // three bursts' stores, on a surface whose rows fit the pitch
            const int minor = std::min(3 * (burst > 0 ? burst : longest) / q + 1, pitch / 4 - 1);
            Screen g(minor + 1, (q + 1) * minor, pitch);
            for (const int r : {0, 1, minor / 2, minor - 1})
                for (const bool right : {true, false}) {
                    const int x0 = right ? 0 : minor, x1 = minor - x0, y1 = q * minor + r;
                    slices_of(x0, 0, x1, y1);
                    EXPECT_EQ(traced_line().drains, drains_by_rule(burst, q))
                        << "pitch " << pitch << ": (" << x0 << ",0)-(" << x1 << "," << y1 << "), q " << q;
                }
        }
        Screen g(1, 3 * longest + 2, pitch);
        for (int n = longest; n <= 3 * longest + 1; n += longest) {
            slices_of(0, 0, 0, n - 1);
            EXPECT_EQ(traced_line().drains, drains_by_rule(longest, n)) << "pitch " << pitch << ": vertical of " << n;
        }
    }
}

// What the trace says the drawer computed agrees with the runs it made and
// with the line: the division of the major length by the minor, the first
// whole slice's decision made from E(0) + 2r, the first, whole and last
// slices handed to the walk, and for a line entering part-way its first
// visible step and slice. The explorer shows these numbers.
void expect_reported(int x0, int y0, int x1, int y1, int w, int h)
{
    const std::string line = "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) +
                             "," + std::to_string(y1) + ")";
    const auto runs = slices_of(x0, y0, x1, y1);
    const TracedLine& t = traced_line();
    const auto pixels = reference_line(x0, y0, x1, y1, w, h);
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::int64_t dx = std::abs(std::int64_t(x1) - x0), dy = std::int64_t(y1) - y0;
    const std::int64_t major = std::max(dx, dy), minor = std::min(dx, dy);
    const bool sloped = minor > 0 && minor < major;
    ASSERT_EQ(t.divided, sloped && !pixels.empty()) << line;
    const bool inside = x0 >= 0 && x0 < w && x1 >= 0 && x1 < w && y0 >= 0 && y1 < h;
    ASSERT_EQ(t.entered, !inside && !pixels.empty()) << line;
    if (t.entered) {
        const std::int64_t u = dx >= dy ? std::abs(pixels[0].first - std::int64_t(x0)) : pixels[0].second - std::int64_t(y0);
        const std::int64_t v = dx >= dy ? pixels[0].second - std::int64_t(y0) : std::abs(pixels[0].first - std::int64_t(x0));
        EXPECT_EQ(t.entry_step, u) << line;
        EXPECT_EQ(t.entry_slice, v) << line;
    }
    ASSERT_EQ(t.walked, t.divided) << line;
    if (!t.divided)
        return;
    EXPECT_EQ(t.major, major) << line;
    EXPECT_EQ(t.minor, minor) << line;
    EXPECT_EQ(t.q * minor + t.r, major) << line;
    EXPECT_TRUE(t.r >= 0 && t.r < minor) << line;
    EXPECT_EQ(t.slices.gain, 2 * t.r) << line;
    EXPECT_EQ(t.slices.loss, 2 * minor) << line;
    ASSERT_EQ(int(runs.size()), 1 + t.slices.whole + (t.slices.last > 0 ? 1 : 0)) << line;
    EXPECT_EQ(int(runs.front().size()), t.slices.first) << line;
    if (t.slices.last > 0) {
        EXPECT_EQ(int(runs.back().size()), t.slices.last) << line;
    }
    if (!t.entered && t.slices.whole > 0) {
        EXPECT_EQ(trace[1].decision, t.start + 2 * t.r) << line;
    }
}

TEST(Traced, EveryLineOfASmallSurfaceReportsItsDivisionAndWalk)
{
    Screen g(20, 12, 80);
    for (int a = 0; a < g.w * g.h; ++a)
        for (int b = 0; b < g.w * g.h; ++b)
            expect_reported(a % g.w, a / g.w, b % g.w, b / g.w, g.w, g.h);
}

// Hand-worked clipped lines keep their cut slices, and report their entry.
class ClippedExample : public ::testing::TestWithParam<Example> {};

TEST_P(ClippedExample, KeepsTheCutSlicesAndReportsItsEntry)
{
    const Example& e = GetParam();
    Screen g(16, 12, 72);
    auto expected = parse_runs(e.drawn);
    if (expected.size() == 1 && expected[0].empty())
        expected.clear();
    EXPECT_EQ(slices_of(e.x0, e.y0, e.x1, e.y1), expected);
    expect_reported(e.x0, e.y0, e.x1, e.y1, g.w, g.h);
}

INSTANTIATE_TEST_SUITE_P(Traced, ClippedExample, ::testing::ValuesIn(clipped_examples()), ByShows());

// Far endpoints: the walk starts at the first visible pixel, so every run it
// makes writes something, however long the line is.
class ClippedCase : public ::testing::TestWithParam<Example> {};

TEST_P(ClippedCase, WritesItsVisiblePixelsInOrderAndNoEmptyRuns)
{
    const Example& e = GetParam();
    Screen g(20, 12, 80);
    EXPECT_EQ(flatten(slices_of(e.x0, e.y0, e.x1, e.y1)), reference_line(e.x0, e.y0, e.x1, e.y1, g.w, g.h));
    for (const StoreRun& run : trace)
        EXPECT_FALSE(run.pixels.empty());
    expect_reported(e.x0, e.y0, e.x1, e.y1, g.w, g.h);
}

INSTANTIATE_TEST_SUITE_P(Traced, ClippedCase, ::testing::ValuesIn(clipped_cases()), ByShows());

// Which fan wrote what: every pixel of a frame is written inside the border
// of a fan of its own colour, so no fan reaches into another's quadrant.
TEST(Traced, EachFanWritesOnlyInsideItsQuadrant)
{
    Screen g(640, 400, 640 * 4);
    begin_traced_line();
    draw_fans();
    read_trace();
    long writes = 0;
    for (const StoreRun& run : trace)
        for (const Pixel& p : run.pixels) {
            bool inside = false;
            for (const Fan& f : fans)
                inside |= run.value == SDL_MapRGB(screen->format, f.colour.r, f.colour.g, f.colour.b) &&
                          p.first >= f.left && p.first <= f.right && p.second >= f.top && p.second <= f.bottom;
            ASSERT_TRUE(inside) << "(" << p.first << "," << p.second << ") value " << run.value;
            ++writes;
        }
    EXPECT_EQ(writes, 543364);
    EXPECT_EQ(trace.size(), 258052u + 4 * 8);  // slices, plus the straight lines
}

}  // namespace
