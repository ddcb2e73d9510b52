// The library's call (runslice.h): the drawer of draw.h on any 32-bit
// surface, inside its clip rectangle, in a pixel value given beforehand.
// The same source builds against SDL 1.2 and SDL2, whose surfaces share
// the fields read here (their clip rectangles' field types differ).
//
// A call's own cost is most of a short line's, so the common case, a
// surface it can draw on that needs no lock, takes one frame: the checks,
// the window and the drawer's set-up inline (draw.h), the refusals and the
// locking out of its way.
#include "raster/runslice.h"
#include "raster/draw.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

// No stack canary where the frame holds no array: the only locals whose
// address is taken are the window and the slices, written field by field.
#if defined(__has_attribute)
#if __has_attribute(no_stack_protector)
#define NO_CANARY __attribute__((no_stack_protector))
#endif
#endif
#ifndef NO_CANARY
#define NO_CANARY
#endif

namespace {

// Draws the line inside the surface's clip rectangle, kept inside the
// surface whatever its fields hold. SDL 1.2's fields are 16 bits, so their
// sums fit an int; SDL2's are ints, whose sums may not.
NO_CANARY inline void draw_clipped_to(SDL_Surface* surface, int x0, int y0, int x1, int y1, Uint32 pixel)
{
    const SDL_Rect& clip = surface->clip_rect;
    using Sum = std::conditional_t<(sizeof(clip.x) < sizeof(int)), int, std::int64_t>;
    const Sum left = std::max<Sum>(clip.x, 0), top = std::max<Sum>(clip.y, 0);
    const Sum right = std::min<Sum>(Sum(clip.x) + clip.w, surface->w);
    const Sum bottom = std::min<Sum>(Sum(clip.y) + clip.h, surface->h);
    if (right <= left || bottom <= top)
        return;
    Uint8* const pixels = static_cast<Uint8*>(surface->pixels);
    const std::ptrdiff_t pitch = surface->pitch;
    const Target t = {pixels + top * pitch + 4 * std::ptrdiff_t(left), pitch, int(left), int(top),
                      int(right - left), int(bottom - top)};
    draw_surface_line(t, x0, y0, x1, y1, FixedPixel{pixel});
}

// Everything but the common case: a surface it refuses, or one to lock.
__attribute__((noinline, cold)) int refuse_or_lock(SDL_Surface* surface, int x0, int y0, int x1, int y1,
                                                   Uint32 pixel)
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
    if (SDL_LockSurface(surface) < 0)
        return -1;
    draw_clipped_to(surface, x0, y0, x1, y1, pixel);
    SDL_UnlockSurface(surface);
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) NO_CANARY int runslice_line(SDL_Surface* surface, int x0, int y0,
                                                                              int x1, int y1, Uint32 pixel)
{
    if (surface == nullptr || surface->format == nullptr || surface->format->BytesPerPixel != 4 ||
        SDL_MUSTLOCK(surface))
        return refuse_or_lock(surface, x0, y0, x1, y1, pixel);
    draw_clipped_to(surface, x0, y0, x1, y1, pixel);
    return 0;
}
