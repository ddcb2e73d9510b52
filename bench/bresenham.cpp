// Per-pixel Bresenham on a 32-bit surface whose pitch is a multiple of 4;
// the pointer stops on the last pixel rather than stepping past it.
#include "bench/bresenham.h"

#include <cstdlib>

void bresenham_line(SDL_Surface* surface, int x0, int y0, int x1, int y1, Uint32 value)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int row = surface->pitch / 4;
    const int step_x = x1 < x0 ? -1 : 1, step_y = y1 < y0 ? -row : row;
    Uint32* p = static_cast<Uint32*>(surface->pixels) + y0 * row + x0;
    if (dx >= dy) {
        int error = 2 * dy - dx;
        for (int i = 0;; ++i) {
            *p = value;
            if (i == dx)
                break;
            if (error > 0) {
                p += step_y;
                error -= 2 * dx;
            }
            error += 2 * dy;
            p += step_x;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0;; ++i) {
            *p = value;
            if (i == dy)
                break;
            if (error > 0) {
                p += step_x;
                error -= 2 * dy;
            }
            error += 2 * dx;
            p += step_y;
        }
    }
}
