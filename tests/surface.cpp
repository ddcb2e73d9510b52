// Canary-guarded surfaces and the images written when they differ.
#include "tests/surface.h"

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

Guarded::Guarded(int w_, int h_, int pitch_, Uint32 rmask, Uint32 gmask, Uint32 bmask)
    : memory(std::size_t(guard_bytes) * 2 + std::size_t(pitch_) * h_, canary), w(w_), h(h_), pitch(pitch_)
{
    surface = SDL_CreateRGBSurfaceFrom(memory.data() + guard_bytes, w, h, 32, pitch, rmask, gmask, bmask, 0);
    screen = surface;
}

Guarded::~Guarded()
{
    if (screen == surface)
        screen = nullptr;
    SDL_FreeSurface(surface);
}

void Guarded::reset()
{
    std::memset(memory.data(), canary, memory.size());
    screen = surface;
}

std::vector<Uint8> expected_memory(const Guarded& g,
                                   const std::vector<Pixel>& pixels, Uint32 value)
{
    std::vector<Uint8> memory(g.memory.size(), canary);
    for (const auto& p : pixels)
        std::memcpy(memory.data() + guard_bytes + offset_of(g, p.first, p.second), &value, 4);
    return memory;
}

// The w x h pixels, a canary pixel dark grey and any other in its own colour,
// read through the surface's format, whatever the byte order.
static void write_ppm(const std::string& path, const Guarded& g, const std::vector<Uint8>& memory)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", g.w, g.h);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const Uint8* p = memory.data() + guard_bytes + offset_of(g, x, y);
            const bool untouched = p[0] == canary && p[1] == canary && p[2] == canary && p[3] == canary;
            Uint32 value;
            std::memcpy(&value, p, 4);
            Uint8 rgb[3] = {40, 40, 40};
            if (!untouched)
                SDL_GetRGB(value, g.surface->format, &rgb[0], &rgb[1], &rgb[2]);
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

std::string describe_difference(const Guarded& g, const std::vector<Uint8>& expected,
                                const std::string& name)
{
    std::size_t first = 0;
    while (first < expected.size() && expected[first] == g.memory[first])
        ++first;
    if (first == expected.size())
        return "";
    const long at = long(first) - guard_bytes;
    std::string where;
    if (at < 0)
        where = "in the guard before the pixels";
    else if (at >= long(g.pitch) * g.h)
        where = "in the guard after the pixels";
    else if (at % g.pitch >= 4L * g.w)
        where = "in the padding of row " + std::to_string(at / g.pitch);
    else
        where = "at pixel (" + std::to_string(at % g.pitch / 4) + ", " + std::to_string(at / g.pitch) + ")";
    // A name for this program, case and surface alone: tests run side by
    // side (ctest -j), and the same case runs in more than one program.
    std::string file = std::string(program_invocation_short_name) + "." + name + "." + std::to_string(g.w) + "x" +
                       std::to_string(g.h) + "_pitch_" + std::to_string(g.pitch);
    for (char& c : file)
        if (c == '/' || c == ' ')
            c = '_';
    mkdir("test-output", 0755);
    const std::string base = "test-output/" + file;
    write_ppm(base + ".expected.ppm", g, expected);
    write_ppm(base + ".actual.ppm", g, g.memory);
    return "first difference " + where + "; images: " + base + ".actual.ppm beside " + base +
           ".expected.ppm";
}
