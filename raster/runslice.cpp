// The library's call (runslice.h): the drawer of draw.h on any 32-bit
// surface, inside its clip rectangle, in a pixel value given beforehand.
// The same source builds against SDL 1.2 and SDL2, whose surfaces share
// the fields read here (their clip rectangles' field types differ).
#include "raster/runslice.h"
#include "raster/draw.h"

#include <algorithm>
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int runslice_line(SDL_Surface* surface, int x0, int y0, int x1,
                                                                    int y1, Uint32 pixel)
{
    if (surface == nullptr) {
        SDL_SetError("runslice_line: the surface is NULL");
        return -1;
    }
    const int bytes = surface->format != nullptr ? surface->format->BytesPerPixel : 0;
    if (bytes != 4) {
        SDL_SetError("runslice_line: the surface has %d bytes a pixel; it draws on 4 (32 bits) only", bytes);
        return -1;
    }
    // The clip rectangle, kept inside the surface whatever its fields hold.
    const SDL_Rect& clip = surface->clip_rect;
    const std::int64_t left = std::max<std::int64_t>(clip.x, 0), top = std::max<std::int64_t>(clip.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(clip.x) + clip.w, surface->w);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(clip.y) + clip.h, surface->h);
    if (right <= left || bottom <= top)
        return 0;
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) < 0)
        return -1;
    const Target t = make_target(surface->pixels, surface->pitch, int(left), int(top), int(right - left),
                                 int(bottom - top));
    draw_surface_line(t, x0, y0, x1, y1, FixedPixel{pixel});
    if (lock)
        SDL_UnlockSurface(surface);
    return 0;
}
