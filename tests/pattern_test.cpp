// The fan pattern through a recording draw_line: the calls and their order.
#include "app/fans.h"
#include "raster/line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Call {
    int x0, y0, x1, y1;
    Uint8 r, g, b;
    bool operator==(const Call& o) const
    {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && r == o.r && g == o.g && b == o.b;
    }
};
std::vector<Call> calls;

std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << "(" << c.x0 << "," << c.y0 << ")->(" << c.x1 << "," << c.y1 << ") rgb " << int(c.r)
              << "," << int(c.g) << "," << int(c.b);
}

}  // namespace

SDL_Surface* screen = nullptr;

void draw_line(int x0, int y0, int x1, int y1, RgbColor colour)
{
    calls.push_back({x0, y0, x1, y1, colour.r, colour.g, colour.b});
}

namespace {

// Each fan of the table in turn, 1040 calls each: every line from the fan's
// centre in its colour, to endpoints that walk its border once clockwise
// from the top-left corner, one pixel a step. Each edge includes both its
// corners: three corners come twice in a row, and the walk ends on the
// corner it began at. A closed walk of unit steps, each on its edge in the
// clockwise direction, visits the border's pixels in one order only.
TEST(Pattern, EachFanIsWalkedOnceRoundItsBorderInTableOrder)
{
    calls.clear();
    draw_fans();
    ASSERT_EQ(calls.size(), 4160u);
    std::size_t i = 0;
    for (const Fan& f : fans) {
        const int w = f.right - f.left + 1, h = f.bottom - f.top + 1;
        const std::size_t n = std::size_t(2 * (w + h));
        ASSERT_LE(i + n, calls.size());
        const auto on_border = [&](const Call& c) {
            return c.x1 >= f.left && c.x1 <= f.right && c.y1 >= f.top && c.y1 <= f.bottom &&
                   (c.x1 == f.left || c.x1 == f.right || c.y1 == f.top || c.y1 == f.bottom);
        };
        const Call centre = {f.centre_x, f.centre_y, 0, 0, f.colour.r, f.colour.g, f.colour.b};
        int repeats = 0;
        for (std::size_t k = i; k < i + n; ++k) {
            const Call& c = calls[k];
            ASSERT_EQ((Call{c.x0, c.y0, 0, 0, c.r, c.g, c.b}), centre) << "call " << k;
            ASSERT_TRUE(on_border(c)) << "call " << k << ": " << c;
            if (k == i)
                continue;
            const Call& before = calls[k - 1];
            const int dx = c.x1 - before.x1, dy = c.y1 - before.y1;
            repeats += dx == 0 && dy == 0;
            // Clockwise: rightwards along the top, down the right, and so on.
            const bool clockwise = (dy == 0 && dx == 1 && c.y1 == f.top) || (dx == 0 && dy == 1 && c.x1 == f.right) ||
                                   (dy == 0 && dx == -1 && c.y1 == f.bottom) || (dx == 0 && dy == -1 && c.x1 == f.left);
            ASSERT_TRUE(clockwise || (dx == 0 && dy == 0)) << "call " << k << ": " << before << " then " << c;
        }
        EXPECT_EQ(calls[i], (Call{f.centre_x, f.centre_y, f.left, f.top, f.colour.r, f.colour.g, f.colour.b}));
        EXPECT_EQ(calls[i + n - 1], calls[i]);
        EXPECT_EQ(repeats, 3);
        i += n;
    }
}

}  // namespace
