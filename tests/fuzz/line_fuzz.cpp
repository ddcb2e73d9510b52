// Coverage-guided fuzzing of draw_line and of the library's runslice_line
// against the exact reference: any surface up to 64 x 64, any int
// endpoints and, for the library, any clip rectangle and any depth (1, 2, 3
// or 4 bytes a pixel), on canary memory.
//
// An input is read as: width, height, a byte for the pitch (its slack, 0 to
// 7 bytes past the row's pixels, or the pitch whose columns fall in one
// first-level set, where column stores are burst) and the channel order, then four coordinates x0,
// y0, x1, y1, each a kind byte and four value bytes, then the clip
// rectangle's left, top, and how much narrower and shorter than the rest of
// the surface it is, a byte each, and last the depth: 0 for 4 bytes a
// pixel, 1 for 3, 2 for 2 and 3 for 1 (modulo 4). The kind biases the value
// towards where clipping decides things: at and beside the surface's edges,
// at and beside the ends of int's range, within a few sizes of the surface,
// or anywhere. Missing bytes read as 0 (the clip rectangle then the whole
// surface, the library's surface 32 bits), so every input is a line.
// draw_line, the demo's drawer, takes every input on a 32-bit screen of the
// same size, pitch slack and channel order.
#include "raster/line.h"
#include "tests/columns.h"
#include "raster/runslice.h"
#include "tests/reference.h"
#include "tests/screen.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// The channel orders of each depth, picked by the layout byte (modulo how
// many the depth has). At 24 bits the library writes the value's three
// bytes whatever the masks say, as SDL_FillRect does: both orders must give
// the same bytes.
struct Order { Uint32 r, g, b, a; };
struct Depth {
    int orders;
    Order order[3];
};
const Depth depths[] = {
    {1, {{0, 0, 0, 0}}},  // 8 bits: a palette's index
    {3, {{0xF800, 0x07E0, 0x001F, 0}, {0x001F, 0x07E0, 0xF800, 0}, {0x7C00, 0x03E0, 0x001F, 0x8000}}},
    {2, {{0xFF0000, 0x00FF00, 0x0000FF, 0}, {0x0000FF, 0x00FF00, 0xFF0000, 0}}},
    {3, {{0x00FF0000, 0x0000FF00, 0x000000FF, 0}, {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
         {0xFF000000, 0x00FF0000, 0x0000FF00, 0}}},
};

// The library's value: four different bytes, none of them the canary, so
// that every byte of a pixel written shows, and so do bytes above the
// depth's that must be left out.
constexpr Uint32 ink = 0x5A3C7E91;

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
    const int x0 = coordinate(in, w), y0 = coordinate(in, h), x1 = coordinate(in, w), y1 = coordinate(in, h);
    const int left = in.byte() % w, top = in.byte() % h;
    const int clip_w = (w - left) - in.byte() % (w - left + 1), clip_h = (h - top) - in.byte() % (h - top + 1);
    const int bytes = 4 - in.byte() % 4;
    // Each depth's surface from the layout byte.
    const auto pitch = [&](int b) { return layout & 0x40 ? pitch_of_column_sets(1) : b * w + layout % 8; };
    const auto order_of = [&](int b) -> const Order& {
        const Depth& d = depths[b - 1];
        return d.order[(layout >> 3) % 3 % d.orders];
    };
    const std::vector<Pixel> line = reference_line(x0, y0, x1, y1, w, h);

    // draw_line on a 32-bit screen whatever the depth byte says: the line
    // and its reverse, the same pixels, nothing else written. (A plain
    // comparison first: the byte loop that finds the difference is slow
    // under the fuzzer's coverage counters.)
    Screen s(w, h, pitch(4), order_of(4).r, order_of(4).g, order_of(4).b);
    const RgbColor colour = {0x12, 0x9A, 0xF0};
    const auto expected = expected_memory(s, line, SDL_MapRGB(s.surface->format, colour.r, colour.g, colour.b));
    draw_line(x0, y0, x1, y1, colour);
    if (s.memory != expected)
        fail("wrong pixels for", s, x0, y0, x1, y1, describe_difference(s, expected, "fuzz"));
    s.reset();
    draw_line(x1, y1, x0, y0, colour);
    if (s.memory != expected)
        fail("wrong pixels for the reverse of", s, x0, y0, x1, y1, describe_difference(s, expected, "fuzz"));

    // The library on that screen at 32 bits, else on a surface of the depth.
    std::optional<Guarded> other;
    if (bytes != 4) {
        const Order& o = order_of(bytes);
        other.emplace(w, h, pitch(bytes), o.r, o.g, o.b, o.a, 8 * bytes);
        if (other->surface == nullptr)
            fail("SDL refused the surface for", *other, x0, y0, x1, y1, SDL_GetError());
    }
    Guarded& g = bytes == 4 ? s : *other;
    g.reset();

    // The library's call, in the clip rectangle, each pixel as SDL_FillRect
    // writes the value on this surface.
    SDL_Rect clip = {Sint16(left), Sint16(top), Uint16(clip_w), Uint16(clip_h)};
    SDL_SetClipRect(g.surface, &clip);
    std::vector<Pixel> inside;
    for (const Pixel& p : line)
        if (p.first >= left && p.first < left + clip_w && p.second >= top && p.second < top + clip_h)
            inside.push_back(p);
    const auto clipped = expected_memory(g, inside, ink);
    const std::string in_clip = std::to_string(8 * bytes) + " bits, in the clip rectangle " +
                                std::to_string(clip_w) + "x" + std::to_string(clip_h) + " at (" +
                                std::to_string(left) + "," + std::to_string(top) + "): ";
    if (runslice_line(g.surface, x0, y0, x1, y1, ink) != 0)
        fail("runslice_line refused", g, x0, y0, x1, y1, in_clip + SDL_GetError());
    if (g.memory != clipped)
        fail("wrong pixels from runslice_line for", g, x0, y0, x1, y1, in_clip + describe_difference(g, clipped, "fuzz"));
    return 0;
}
