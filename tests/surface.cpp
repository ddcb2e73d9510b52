// Canary-guarded surfaces and the images written when they differ.
#include "tests/surface.h"

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Surrounds a surface's pixels with canary bytes, predicts what that memory must hold after some
// pixels are written, and tells where the real bytes differ. The surface points into the guarded
// vector, so that vector is built first and must not be resized afterwards. Expected bytes come
// from filling a one-pixel surface of the same format and copying the result over an all-canary
// image. Comparing whole buffers then catches stray writes in guards and padding as well as wrong
// pixels, and a mismatch yields two images and a text report.
Guarded::Guarded(int w_, int h_, int pitch_, Uint32 rmask, Uint32 gmask, Uint32 bmask, Uint32 amask, int bits)
    : memory(std::size_t(guard_bytes) * 2 + std::size_t(pitch_) * std::size_t(h_), canary), w(w_), h(h_),
      pitch(pitch_), bytes((bits + 7) / 8)
{
    surface = SDL_CreateRGBSurfaceFrom(memory.data() + guard_bytes, w, h, bits, pitch, rmask, gmask, bmask, amask);
}

// SDL does not own pixels handed to SDL_CreateRGBSurfaceFrom, so this frees only the surface; the
// vector goes after this body has run.
Guarded::~Guarded() { SDL_FreeSurface(surface); }

// Guards and padding are reset too. The cached fill bytes stay valid, as they depend on format and
// value, not on this memory.
void Guarded::reset() { std::memset(memory.data(), canary, memory.size()); }

std::vector<Uint8> fill_rect_bytes(const Guarded& g, Uint32 value)
{
    // The emptiness test matters because filled_value starts at 0, which is also a legitimate
    // value to ask for. A failed fill leaves the cache empty, so the next call tries again.
    if (!g.filled_bytes.empty() && g.filled_value == value)
        return g.filled_bytes;
    const SDL_PixelFormat* f = g.surface->format;
    Uint8 memory[8] = {};
    SDL_Surface* one = SDL_CreateRGBSurfaceFrom(memory, 1, 1, f->BitsPerPixel, 8, f->Rmask, f->Gmask, f->Bmask,
                                                f->Amask);
    std::vector<Uint8> bytes;
    if (one != nullptr && SDL_FillRect(one, nullptr, value) == 0)
        bytes.assign(memory, memory + g.bytes);
    SDL_FreeSurface(one);
    g.filled_value = value;
    g.filled_bytes = bytes;
    return bytes;  // empty if SDL could not say: every comparison then fails
}

Uint32 read_pixel(const Uint8* p, int bytes)
{
    if (bytes == 1)
        return p[0];
    // memcpy because p need not be aligned for a wider read.
    if (bytes == 2) {
        Uint16 word;
        std::memcpy(&word, p, 2);
        return word;
    }
    // Bytes 11 22 33 (hex) give 0x332211 on a little-endian machine and 0x112233 on a big-endian
    // one.
    if (bytes == 3) {
        const bool big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN;
        Uint32 value = 0;
        for (int i = 0; i < 3; ++i)
            value |= Uint32(p[i]) << (8 * (big_endian ? 2 - i : i));
        return value;
    }
    Uint32 value;
    std::memcpy(&value, p, 4);
    return value;
}

std::vector<Uint8> expected_memory(const Guarded& g, const std::vector<Pixel>& pixels, Uint32 value)
{
    // Starting from canary makes every byte outside the listed pixels, guards included, one that
    // must stay unwritten.
    std::vector<Uint8> memory(g.memory.size(), canary);
    const std::vector<Uint8> pixel = fill_rect_bytes(g, value);
    // The empty result cannot match a guarded buffer's size, which is how describe_difference
    // recognises it.
    if (pixel.size() != std::size_t(g.bytes))
        return {};
    for (const auto& p : pixels)
        std::memcpy(memory.data() + guard_bytes + offset_of(g, p.first, p.second), pixel.data(), pixel.size());
    return memory;
}

namespace {

bool untouched(const Uint8* p, int bytes)
{
    // One changed byte is enough to count the pixel as written.
    for (int i = 0; i < bytes; ++i)
        if (p[i] != canary)
            return false;
    return true;
}

// The w x h pixels, a canary pixel dark grey and any other in its own colour,
// read through the surface's format, whatever the byte order.
void write_ppm(const std::string& path, const Guarded& g, const std::vector<Uint8>& memory)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", g.w, g.h);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const Uint8* p = memory.data() + guard_bytes + offset_of(g, x, y);
            Uint8 rgb[3] = {40, 40, 40};
            if (!untouched(p, g.bytes))
                SDL_GetRGB(read_pixel(p, g.bytes), g.surface->format, &rgb[0], &rgb[1], &rgb[2]);
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

// Each pixel a character, the actual picture beside the expected one: '.'
// canary, '#' written (in the actual one, as expected), '?' written but not
// as expected.
std::string pictures(const Guarded& g, const std::vector<Uint8>& expected)
{
    std::string out = "actual | expected\n";
    for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
            const std::size_t at = std::size_t(guard_bytes + offset_of(g, x, y));
            const Uint8* a = g.memory.data() + at;
            const bool as_expected = std::memcmp(a, expected.data() + at, std::size_t(g.bytes)) == 0;
            // Untouched is tested first, so a missed pixel shows '.' beside '#', and a stray one
            // '?' beside '.'.
            out += untouched(a, g.bytes) ? '.' : as_expected ? '#' : '?';
        }
        out += " | ";
        for (int x = 0; x < g.w; ++x)
            out += untouched(expected.data() + guard_bytes + offset_of(g, x, y), g.bytes) ? '.' : '#';
        out += '\n';
    }
    return out;
}

}  // namespace

std::string describe_difference(const Guarded& g, const std::vector<Uint8>& expected, const std::string& name)
{
    // Must come before the search below, which indexes both buffers with one counter.
    if (expected.size() != g.memory.size())
        return std::string("no expected memory to compare with (SDL_FillRect: ") + SDL_GetError() + ")";
    if (expected == g.memory)
        return "";
    std::size_t first = 0;
    while (first < expected.size() && expected[first] == g.memory[first])
        ++first;
    if (first == expected.size())
        return "";
    // Relative to the first pixel byte, so negative inside the leading guard. With pitch 40, width
    // 8 and 4-byte pixels, 85 is pixel (1, 2), while 115 is 35 bytes into row 2, past its 32 pixel
    // bytes, hence padding.
    const long at = long(first) - guard_bytes;
    std::string where;
    if (at < 0)
        where = "in the guard before the pixels";
    else if (at >= long(g.pitch) * g.h)
        where = "in the guard after the pixels";
    else if (at % g.pitch >= long(g.bytes) * g.w)
        where = "in the padding of row " + std::to_string(at / g.pitch);
    else
        where = "at pixel (" + std::to_string(at % g.pitch / g.bytes) + ", " + std::to_string(at / g.pitch) + ")";
    // A name for this program, case and surface alone: tests run side by
    // side (ctest -j), and the same case runs in more than one program.
    std::string file = std::string(program_invocation_short_name) + "." + name + "." + std::to_string(g.w) + "x" +
                       std::to_string(g.h) + "_pitch_" + std::to_string(g.pitch);
    if (g.bytes != 4)
        file += "_bytes_" + std::to_string(g.bytes);
    // A slash in the case name would otherwise be taken as a directory.
    for (char& c : file)
        if (c == '/' || c == ' ')
            c = '_';
    // The result is ignored because the directory usually exists already from an earlier failure.
    mkdir("test-output", 0755);
    const std::string base = "test-output/" + file;
    write_ppm(base + ".expected.ppm", g, expected);
    write_ppm(base + ".actual.ppm", g, g.memory);
    std::string message =
        "first difference " + where + "; images: " + base + ".actual.ppm beside " + base + ".expected.ppm";
    if (g.w <= 64 && g.h <= 64)
        message += "\n" + pictures(g, expected);
    return message;
}
