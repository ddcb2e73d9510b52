// Draws the application icon with draw_line: the demo's four fans, in their
// colours, at icon size and with every few border pixels only, so that the
// lines show; written as an RGBA PNG with a transparent background.
//
// usage: icon SIZE OUT.png   (SIZE even, 16 to 512)
#include "app/fans.h"
#include "raster/line.h"
#include "tools/png.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 512 || size % 2 != 0) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png   (SIZE even, 16 to 512)\n", argv[0]);
        return 2;
    }
    // Bytes R, G, B, A in memory whatever the byte order, as PNG stores them.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    const Uint32 rmask = 0xFF000000, gmask = 0x00FF0000, bmask = 0x0000FF00, amask = 0x000000FF;
#else
    const Uint32 rmask = 0x000000FF, gmask = 0x0000FF00, bmask = 0x00FF0000, amask = 0xFF000000;
#endif
    static Uint32 memory[512 * 512];  // all 0: transparent
    screen = SDL_CreateRGBSurfaceFrom(memory, size, size, 32, size * 4, rmask, gmask, bmask, amask);
    if (screen == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }

    // Each fan in its quadrant, from the centre to 8 points along each edge;
    // SDL_MapRGB gives a surface with an alpha channel opaque pixels.
    const int side = size / 2, step = side / 8 > 1 ? side / 8 : 2;
    for (int i = 0; i < 4; ++i) {
        const int left = (i % 2) * side, top = (i / 2) * side;
        const int right = left + side - 1, bottom = top + side - 1;
        const int cx = left + side / 2, cy = top + side / 2;
        for (int t = 0; t < side; t += step) {
            draw_line(cx, cy, left + t, top, fans[i].colour);
            draw_line(cx, cy, right, top + t, fans[i].colour);
            draw_line(cx, cy, right - t, bottom, fans[i].colour);
            draw_line(cx, cy, left, bottom - t, fans[i].colour);
        }
    }

    std::FILE* out = std::fopen(argv[2], "wb");
    const bool written = out != nullptr && write_png_rgba(out, reinterpret_cast<const Uint8*>(memory), size, size);
    if (out == nullptr || std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    SDL_FreeSurface(screen);
    return 0;
}
