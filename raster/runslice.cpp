// The library's call (runslice.h): the drawer of draw.h on any surface of
// 1, 2, 3 or 4 bytes a pixel, inside its clip rectangle, in a pixel value
// given beforehand. The same source builds against SDL 1.2 and SDL2, whose
// surfaces share the fields read here (their clip rectangles' field types
// differ).
//
// One translation unit: the drawer's sources are included here with
// RASTER_LIBRARY defined (scope.h), so every name of theirs is internal and
// the archive defines runslice_line alone.
//
// A call's own cost is most of a short line's, so the common case, a 32-bit
// surface it can draw on that needs no lock, a line inside the clip
// rectangle, takes one frame: the checks and the drawer's set-up inline
// (draw.h), then the walk of the line's shape entered with its values in
// registers (walk.cpp); the other depths one call more; clipping, the
// refusals and the locking out of the way.
#define RASTER_LIBRARY
#include "raster/clip.cpp"
#include "raster/walk.cpp"

#include "raster/draw.h"
#include "raster/runslice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <type_traits>

// No stack canary where the frame holds no array: the only locals whose
// address is taken are a clipped line's window and slices, written field
// by field.
#if defined(__has_attribute)
#if __has_attribute(no_stack_protector)
#define NO_CANARY __attribute__((no_stack_protector))
#endif
#endif
#ifndef NO_CANARY
#define NO_CANARY
#endif

namespace {

// The surface's clip rectangle, kept inside the surface whatever its fields
// hold: [left, right) x [top, bottom). SDL 1.2's fields are 16 bits, so
// their sums fit an int; SDL2's are ints, whose sums may not.
struct Window {
    using Sum = std::conditional_t<(sizeof(SDL_Rect::x) < sizeof(int)), int, std::int64_t>;
    Sum left, top, right, bottom;

    explicit Window(const SDL_Surface* surface)
    {
        const SDL_Rect& clip = surface->clip_rect;
        left = std::max<Sum>(clip.x, 0);
        top = std::max<Sum>(clip.y, 0);
        right = std::min<Sum>(Sum(clip.x) + clip.w, surface->w);
        bottom = std::min<Sum>(Sum(clip.y) + clip.h, surface->h);
    }
    bool empty() const { return right <= left || bottom <= top; }
};

// Draws the line of B-byte pixels inside the surface's clip rectangle; the
// surface has pixel memory. Any line, any fields.
template <int B>
NO_CANARY __attribute__((noinline)) void draw_clipped_to(SDL_Surface* surface, int x0, int y0, int x1, int y1,
                                                         Uint32 pixel)
{
    const Window w(surface);
    if (w.empty())
        return;
    Uint8* const pixels = static_cast<Uint8*>(surface->pixels);
    const std::ptrdiff_t pitch = surface->pitch;
    const Target t = {pixels + w.top * pitch + B * std::ptrdiff_t(w.left), pitch, int(w.left), int(w.top),
                      int(w.right - w.left), int(w.bottom - w.top)};
    draw_surface_line<B>(t, x0, y0, x1, y1, FixedPixel{pixel_pattern<B>(pixel)});
}

// Whether a line's two coordinates c0 and c1 along one axis both lie in the
// clip rectangle's span [at, at + size) along it, and that span in the
// surface's [0, extent). No field below 0 (SDL 1.2's sizes cannot be), so
// the sum does not wrap; unsigned differences do, so one comparison each
// tells whether a coordinate is in the span.
template <class At, class Size>
RASTER_INLINE bool both_in_span(At at, Size size, int extent, int c0, int c1)
{
    return (at | size) >= 0 && Window::Sum(at) + size <= extent && unsigned(c0) - unsigned(at) < unsigned(size) &&
           unsigned(c1) - unsigned(at) < unsigned(size);
}

// The same, most lines of most calls: when the clip rectangle lies inside
// the surface, as SDL_SetClipRect keeps it, and both endpoints inside the
// rectangle, the line is drawn in the surface's own coordinates with no
// window worked out; any other goes to draw_clipped_to.
template <int B>
NO_CANARY RASTER_INLINE void draw_on(SDL_Surface* surface, int x0, int y0, int x1, int y1, Uint32 pixel)
{
    const SDL_Rect& clip = surface->clip_rect;
    if (both_in_span(clip.x, clip.w, surface->w, x0, x1) && both_in_span(clip.y, clip.h, surface->h, y0, y1))
        draw_window_line<B>(static_cast<Uint8*>(surface->pixels), surface->pitch, x0, y0, x1, y1,
                            FixedPixel{pixel_pattern<B>(pixel)});
    else
        draw_clipped_to<B>(surface, x0, y0, x1, y1, pixel);
}

// Any depth, 1 to 4 bytes a pixel: one walk each, chosen once a line.
NO_CANARY __attribute__((noinline)) void draw_at_depth(SDL_Surface* surface, int bytes, int x0, int y0, int x1,
                                                       int y1, Uint32 pixel)
{
    switch (bytes) {
    case 1: draw_on<1>(surface, x0, y0, x1, y1, pixel); break;
    case 2: draw_on<2>(surface, x0, y0, x1, y1, pixel); break;
    case 3: draw_on<3>(surface, x0, y0, x1, y1, pixel); break;
    default: draw_on<4>(surface, x0, y0, x1, y1, pixel); break;
    }
}

// Everything but a surface it can draw on at once: one it refuses, one with
// nothing to draw on, or one to lock.
__attribute__((noinline, cold)) int refuse_or_lock(SDL_Surface* surface, int x0, int y0, int x1, int y1,
                                                   Uint32 pixel)
{
    if (surface == nullptr) {
        SDL_SetError("runslice_line: the surface is NULL");
        return -1;
    }
    if (surface->format == nullptr) {
        SDL_SetError("runslice_line: the surface has no format");
        return -1;
    }
    const int bytes = surface->format->BytesPerPixel;
    if (bytes < 1 || bytes > 4) {
        SDL_SetError("runslice_line: the surface has %d bytes a pixel; it draws on 1 to 4", bytes);
        return -1;
    }
    if (Window(surface).empty())
        return 0;  // nothing to draw on, as SDL_FillRect: no lock, no memory needed
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) < 0) {
        char why[128];
        std::snprintf(why, sizeof why, "%s", SDL_GetError());
        SDL_SetError("runslice_line: the surface cannot be locked (%s)", why);
        return -1;
    }
    // A surface whose memory is not given, or not yet: SDL_FillRect refuses
    // it too ("You must lock the surface").
    if (surface->pixels == nullptr) {
        if (lock)
            SDL_UnlockSurface(surface);
        SDL_SetError("runslice_line: the surface has no pixel memory");
        return -1;
    }
    draw_at_depth(surface, bytes, x0, y0, x1, y1, pixel);
    if (lock)
        SDL_UnlockSurface(surface);
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) NO_CANARY int runslice_line(SDL_Surface* surface, int x0, int y0,
                                                                              int x1, int y1, Uint32 pixel)
{
    if (surface == nullptr || surface->format == nullptr || SDL_MUSTLOCK(surface) || surface->pixels == nullptr)
        return refuse_or_lock(surface, x0, y0, x1, y1, pixel);
    const int bytes = surface->format->BytesPerPixel;
    if (bytes == 4)
        draw_on<4>(surface, x0, y0, x1, y1, pixel);
    else if (bytes >= 1 && bytes <= 3)
        draw_at_depth(surface, bytes, x0, y0, x1, y1, pixel);
    else
        return refuse_or_lock(surface, x0, y0, x1, y1, pixel);
    return 0;
}
