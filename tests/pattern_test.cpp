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

// The walk round one border, written out from its corners: top edge left to
// right, right edge downwards, bottom edge right to left, left edge upwards.
std::vector<Call> walk(int cx, int cy, int left, int right, int top, int bottom, RgbColor c)
{
    std::vector<Call> w;
    auto to = [&](int x, int y) { w.push_back({cx, cy, x, y, c.r, c.g, c.b}); };
    for (int x = left; x <= right; ++x) to(x, top);
    for (int y = top; y <= bottom; ++y) to(right, y);
    for (int x = right; x >= left; --x) to(x, bottom);
    for (int y = bottom; y >= top; --y) to(left, y);
    return w;
}

TEST(Pattern, FourWalksPerFanInTableOrder)
{
    calls.clear();
    draw_fans();
    ASSERT_EQ(calls.size(), 4160u);

    EXPECT_EQ(calls.front(), (Call{160, 100, 0, 0, 255, 0, 0}));
    EXPECT_EQ(calls.back(), (Call{480, 300, 320, 200, 255, 0, 0}));
    EXPECT_EQ(calls[1040], (Call{480, 100, 320, 0, 0, 255, 0}));
    EXPECT_EQ(calls[2079], (Call{480, 100, 320, 0, 0, 255, 0}));
    EXPECT_EQ(calls[2080], (Call{160, 300, 0, 200, 0, 0, 255}));

    std::vector<Call> expected;
    for (const auto& fan : {walk(160, 100, 0, 319, 0, 199, {255, 0, 0}),
                            walk(480, 100, 320, 639, 0, 199, {0, 255, 0}),
                            walk(160, 300, 0, 319, 200, 399, {0, 0, 255}),
                            walk(480, 300, 320, 639, 200, 399, {255, 0, 0})})
        expected.insert(expected.end(), fan.begin(), fan.end());
    for (std::size_t i = 0; i < calls.size(); ++i)
        ASSERT_EQ(calls[i], expected[i]) << "call " << i;
}

TEST(Pattern, EveryCentreIsTheFirstEndpointOf1040Calls)
{
    calls.clear();
    draw_fans();
    const int centres[][2] = {{160, 100}, {480, 100}, {160, 300}, {480, 300}};
    for (const auto& c : centres) {
        int n = 0;
        for (const Call& call : calls)
            n += call.x0 == c[0] && call.y0 == c[1];
        EXPECT_EQ(n, 1040) << c[0] << "," << c[1];
    }
}

}  // namespace
