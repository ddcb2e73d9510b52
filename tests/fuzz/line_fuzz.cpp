// Coverage-guided fuzzing of draw_line and of the library's runslice_line
// against the exact reference: any surface up to 64 x 64, any int
// endpoints and, for the library, any clip rectangle, on canary memory.
//
// An input is read as: width, height, a byte for the pitch (its slack, 0 to
// 7 bytes past 4 * width, or paced_pitch bytes, where column stores are
// paced differently) and the channel order, then four coordinates x0, y0,
// x1, y1, each a kind byte and four value bytes, then the clip rectangle's
// left, top, and how much narrower and shorter than the rest of the surface
// it is, a byte each. The kind biases the value towards where clipping
// decides things: at and beside the surface's edges, at and beside the ends
// of int's range, within a few sizes of the surface, or anywhere. Missing
// bytes read as 0 (the clip rectangle then the whole surface), so every
// input is a line.
#include "raster/line.h"
#include "raster/thresholds.h"
#include "raster/runslice.h"
#include "tests/reference.h"
#include "tests/screen.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

void fail(const char* what, const Screen& g, int x0, int y0, int x1, int y1, const std::string& difference)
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

    Screen g(w, h, layout & 0x40 ? paced_pitch : 4 * w + layout % 8, order.r, order.g, order.b);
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

    // The library's call, in the clip rectangle, with the same value.
    const int left = in.byte() % w, top = in.byte() % h;
    const int clip_w = (w - left) - in.byte() % (w - left + 1), clip_h = (h - top) - in.byte() % (h - top + 1);
    SDL_Rect clip = {Sint16(left), Sint16(top), Uint16(clip_w), Uint16(clip_h)};
    SDL_SetClipRect(g.surface, &clip);
    std::vector<Pixel> inside;
    for (const Pixel& p : reference_line(x0, y0, x1, y1, w, h))
        if (p.first >= left && p.first < left + clip_w && p.second >= top && p.second < top + clip_h)
            inside.push_back(p);
    const auto clipped = expected_memory(g, inside, value);
    const std::string in_clip = "in the clip rectangle " + std::to_string(clip_w) + "x" + std::to_string(clip_h) +
                                " at (" + std::to_string(left) + "," + std::to_string(top) + "): ";
    g.reset();
    if (runslice_line(g.surface, x0, y0, x1, y1, value) != 0)
        fail("runslice_line refused", g, x0, y0, x1, y1, in_clip + SDL_GetError());
    if (g.memory != clipped)
        fail("wrong pixels from runslice_line for", g, x0, y0, x1, y1, in_clip + describe_difference(g, clipped, "fuzz"));
    return 0;
}
