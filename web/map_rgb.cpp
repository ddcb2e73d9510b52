// SDL_MapRGB for the pages' WebAssembly, which the drawer calls once a slice.
//
// Emscripten's SDL 1.2 implements SDL_MapRGB in JavaScript, so each call
// from the drawer would cross out of WebAssembly and back: most of the demo
// page's time a frame. The slice explorer links no SDL at all. Both link this
// definition instead, which takes the place of the library's.
//
// It maps as SDL 1.2 does for a format without a palette: each component
// loses its low bits down to its mask's width and moves to its mask's place,
// and the alpha mask is set in full. The places and widths come from the
// masks themselves, since Emscripten's surfaces fill in only the masks; so
// the value is right for any 32-bit format the surface has.
#include <SDL.h>

namespace {

Uint32 place(Uint8 component, Uint32 mask)
{
    if (mask == 0)
        return 0;
    const int width = __builtin_popcount(mask);
    const int shift = __builtin_ctz(mask);
    const Uint32 kept = width >= 8 ? Uint32(component) : Uint32(component) >> (8 - width);
    return kept << shift & mask;
}

}  // namespace

extern "C" Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b)
{
    return place(r, format->Rmask) | place(g, format->Gmask) | place(b, format->Bmask) | format->Amask;
}
