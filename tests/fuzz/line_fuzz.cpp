// Coverage-guided fuzzing of draw_line against the exact reference: any
// surface up to 64 x 64 and any int endpoints, on canary memory.
//
// An input is read as: width, height, a byte for the pitch (its slack, 0 to
// 7 bytes past 4 * width, or 1024 bytes, where column stores are paced
// differently) and the channel order, then four coordinates x0, y0,
// x1, y1, each a kind byte and four value bytes. The kind biases the value
// towards where clipping decides things: at and beside the surface's edges,
// at and beside the ends of int's range, within a few sizes of the surface,
// or anywhere. Missing bytes read as 0, so every input is a line.
#include "raster/line.h"
#include "tests/reference.h"
#include "tests/surface.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size, next = 0;
    std::uint8_t byte() { return next < size ? data[next++] : 0; }
    std::uint32_t word()
    {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | byte();
        return w;
    }
};

int coordinate(Input& in, int size)
{
    const std::uint8_t kind = in.byte();
    const std::uint32_t v = in.word();
    const std::int64_t small = v % 8;  // a neighbour: 0 to 7 away
    switch ((kind & 0x7F) % 5) {
    case 0: return int(std::int64_t(v % std::uint32_t(size + 8)) - 4);   // -4 .. size + 3
    case 1: return kind & 0x80 ? int(INT_MAX - small) : int(INT_MIN + small);
    case 2: return int(std::int64_t(v % std::uint32_t(8 * size)) - 4 * size + size / 2);
    case 3: return int(std::int64_t(v % 2000001) - 1000000);
    default: return int(v);  // two's complement: every int
    }
}

struct Order { Uint32 r, g, b; };
const Order orders[] = {{0x00FF0000, 0x0000FF00, 0x000000FF}, {0x000000FF, 0x0000FF00, 0x00FF0000},
                        {0xFF000000, 0x00FF0000, 0x0000FF00}};

void fail(const char* what, const Guarded& g, int x0, int y0, int x1, int y1, const std::string& difference)
{
    std::fprintf(stderr, "%s (%d,%d)-(%d,%d) on %dx%d pitch %d: %s\n", what, x0, y0, x1, y1, g.w, g.h, g.pitch,
                 difference.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    const int w = 1 + in.byte() % 64, h = 1 + in.byte() % 64;
    const std::uint8_t layout = in.byte();
    const Order& order = orders[(layout >> 3) % 3];
    const int x0 = coordinate(in, w), y0 = coordinate(in, h), x1 = coordinate(in, w), y1 = coordinate(in, h);

    Guarded g(w, h, layout & 0x40 ? 1024 : 4 * w + layout % 8, order.r, order.g, order.b);
    const RgbColor colour = {0x12, 0x9A, 0xF0};
    const Uint32 value = SDL_MapRGB(g.surface->format, colour.r, colour.g, colour.b);
    const auto expected = expected_memory(g, reference_line(x0, y0, x1, y1, w, h), value);
    // The line and its reverse: the same pixels, nothing else written. (A
    // plain comparison first: the byte loop that finds the difference is
    // slow under the fuzzer's coverage counters.)
    draw_line(x0, y0, x1, y1, colour);
    if (g.memory != expected)
        fail("wrong pixels for", g, x0, y0, x1, y1, describe_difference(g, expected, "fuzz"));
    g.reset();
    draw_line(x1, y1, x0, y0, colour);
    if (g.memory != expected)
        fail("wrong pixels for the reverse of", g, x0, y0, x1, y1, describe_difference(g, expected, "fuzz"));
    return 0;
}
