// One real frame of the pattern on a canary-guarded 640 x 400 surface.
#include "app/fans.h"
#include "tests/screen.h"

#include <gtest/gtest.h>

namespace {

// Four solid quadrants, each in its fan's colour (the fans are in quadrant
// order), and not one byte written outside the pixels: the rows carry
// padding and the memory has guards.
TEST(Frame, ShowsFourSolidQuadrantsAndWritesNothingElse)
{
    Screen g(640, 400, 640 * 4 + 12);
    draw_fans();

    std::vector<Pixel> quadrant[4];
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            quadrant[(y >= 200) * 2 + (x >= 320)].emplace_back(x, y);
    std::vector<Uint8> expected(g.memory.size(), canary);
    for (int q = 0; q < 4; ++q) {
        const auto part = expected_memory(
            g, quadrant[q], SDL_MapRGB(g.surface->format, fans[q].colour.r, fans[q].colour.g, fans[q].colour.b));
        for (const Pixel& p : quadrant[q])
            for (int i = 0; i < 4; ++i) {
                const long at = guard_bytes + offset_of(g, p.first, p.second) + i;
                expected[std::size_t(at)] = part[std::size_t(at)];
            }
    }
    EXPECT_EQ(describe_difference(g, expected, "frame"), "");
}

}  // namespace
