// SDL2's software renderer on the benchmark's surface memory, drawn on
// directly and through SDL2_gfx: a module of its own, loaded with
// RTLD_DEEPBIND, so that its SDL_ calls reach SDL2 and not the SDL 1.2 of
// the process (bench/peers.cpp).
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

struct Peer {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

extern "C" void* sdl2_peer_open(void* pixels, int w, int h, int pitch)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return new Peer{surface, renderer};
}

// `xy` holds x0, y0, x1, y1 for each of `lines` lines.
extern "C" void sdl2_peer_draw(void* peer, const int* xy, int lines, Uint8 r, Uint8 g, Uint8 b)
{
    auto* p = static_cast<Peer*>(peer);
    SDL_SetRenderDrawColor(p->renderer, r, g, b, 255);
    for (int i = 0; i < lines; ++i, xy += 4)
        SDL_RenderDrawLine(p->renderer, xy[0], xy[1], xy[2], xy[3]);
    SDL_RenderFlush(p->renderer);  // SDL2 batches what it renders
}

// The same with SDL2_gfx's lineRGBA, which sets the renderer's colour and
// blend mode for each line and takes 16-bit coordinates.
extern "C" void sdl2_gfx_peer_draw(void* peer, const int* xy, int lines, Uint8 r, Uint8 g, Uint8 b)
{
    auto* p = static_cast<Peer*>(peer);
    for (int i = 0; i < lines; ++i, xy += 4)
        lineRGBA(p->renderer, Sint16(xy[0]), Sint16(xy[1]), Sint16(xy[2]), Sint16(xy[3]), r, g, b, 255);
    SDL_RenderFlush(p->renderer);
}

extern "C" void sdl2_peer_close(void* peer)
{
    auto* p = static_cast<Peer*>(peer);
    SDL_DestroyRenderer(p->renderer);
    SDL_FreeSurface(p->surface);
    delete p;
}
