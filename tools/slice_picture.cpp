// Draws one line with the project's draw_line and writes it enlarged as a
// PPM image: one cell per pixel on a grid, each slice in its own shade, and
// the ideal line through the pixel centres.
//
// usage: slice_picture X0 Y0 X1 Y1 OUT.ppm
#include "raster/line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int cell = 28;   // image pixels per surface pixel
const int margin = 1;  // surface pixels of empty grid round the line

// Distance, in image pixels, from (px, py) to the segment a-b.
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X0 Y0 X1 Y1 OUT.ppm\n", argv[0]);
        return 2;
    }
    const int x0 = std::atoi(argv[1]), y0 = std::atoi(argv[2]);
    const int x1 = std::atoi(argv[3]), y1 = std::atoi(argv[4]);
    const int w = std::abs(x1 - x0) + 1 + 2 * margin, h = std::abs(y1 - y0) + 1 + 2 * margin;
    const int left = (x0 < x1 ? x0 : x1) - margin, top = (y0 < y1 ? y0 : y1) - margin;
    if (w > 200 || h > 200) {
        std::fprintf(stderr, "%s: keep the line within 198 pixels each way\n", argv[0]);
        return 2;
    }

    static Uint32 memory[200 * 200];
    screen = SDL_CreateRGBSurfaceFrom(memory, w, h, 32, w * 4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (screen == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }
    draw_line(x0 - left, y0 - top, x1 - left, y1 - top, {255, 255, 255});

    // A slice is a run along the major axis: one per row of a line wider
    // than tall, one per column otherwise, so the minor coordinate names it.
    const bool wide = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const Uint8 shades[][3] = {{214, 39, 40}, {31, 119, 180}, {44, 160, 44}, {255, 127, 14}, {148, 103, 189}, {23, 190, 207}};

    FILE* out = std::fopen(argv[5], "wb");
    if (out == nullptr) {
        std::perror(argv[5]);
        return 1;
    }
    const int iw = w * cell, ih = h * cell;
    std::fprintf(out, "P6\n%d %d\n255\n", iw, ih);
    const double ax = (x0 - left + 0.5) * cell, ay = (y0 - top + 0.5) * cell;
    const double bx = (x1 - left + 0.5) * cell, by = (y1 - top + 0.5) * cell;
    for (int iy = 0; iy < ih; ++iy)
        for (int ix = 0; ix < iw; ++ix) {
            const int x = ix / cell, y = iy / cell;
            Uint8 rgb[3] = {250, 250, 250};
            if (memory[y * w + x] != 0) {
                const Uint8* shade = shades[(wide ? y : x) % 6];
                std::memcpy(rgb, shade, 3);
            }
            if (ix % cell == 0 || iy % cell == 0)
                rgb[0] = rgb[1] = rgb[2] = 180;
            if (distance_to_segment(ix + 0.5, iy + 0.5, ax, ay, bx, by) < 1.2)
                rgb[0] = rgb[1] = rgb[2] = 20;
            std::fwrite(rgb, 1, 3, out);
        }
    std::fclose(out);
    SDL_FreeSurface(screen);
    return 0;
}
