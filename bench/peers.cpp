// The peers of bench/peers.h.
#include "bench/peers.h"

#include <agg_pixfmt_rgba.h>
#include <agg_renderer_base.h>
#include <agg_renderer_primitives.h>
#include <agg_rendering_buffer.h>
#include <cairo.h>
#include <dlfcn.h>

#include <cstdio>

// AGG takes coordinates in 1/256 pixel; a pixel's centre is its index + 1/2.
void agg_lines(SDL_Surface* s, const std::vector<Line>& lines, Uint8 r, Uint8 g, Uint8 b)
{
    // The AGG objects form a chain, each holding the one before it, down to the surface's own
    // pixels, so nothing is copied and all four must live until the last line is drawn.
    agg::rendering_buffer buffer(static_cast<agg::int8u*>(s->pixels), unsigned(s->w), unsigned(s->h), s->pitch);
    agg::pixfmt_bgra32 format(buffer);  // 0xAARRGGBB words, as the benchmark's surface
    agg::renderer_base<agg::pixfmt_bgra32> base(format);
    agg::renderer_primitives<agg::renderer_base<agg::pixfmt_bgra32>> lines_of(base);
    lines_of.line_color(agg::rgba8(r, g, b, 255));
    // Pixel 3 becomes 3 * 256 + 128 = 896, which is 3.5 pixels in AGG's units.
    const auto at = [](int v) { return v * 256 + 128; };
    for (const Line& l : lines)
        lines_of.line(at(l.x0), at(l.y0), at(l.x1), at(l.y1), true);
}

// Both handles draw into the SDL surface's memory without owning it, so that surface must outlive
// the peer.
struct CairoPeer {
    cairo_surface_t* surface;
    cairo_t* cr;
};

CairoPeer* cairo_open(SDL_Surface* s)
{
    auto* peer = new CairoPeer;
    peer->surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels), CAIRO_FORMAT_RGB24,
                                                        s->w, s->h, s->pitch);
    peer->cr = cairo_create(peer->surface);
    cairo_set_antialias(peer->cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(peer->cr, 1.0);
    // A square cap adds half the width at each end: a row from pixel 2 to 5 is the path 2.5 to
    // 5.5, and the caps widen it to 2..6, covering pixels 2, 3, 4 and 5 whole.
    cairo_set_line_cap(peer->cr, CAIRO_LINE_CAP_SQUARE);  // both end pixels
    return peer;
}

void cairo_lines(CairoPeer* peer, const std::vector<Line>& lines, Uint8 r, Uint8 g, Uint8 b)
{
    cairo_set_source_rgb(peer->cr, r / 255.0, g / 255.0, b / 255.0);
    for (const Line& l : lines) {
        cairo_move_to(peer->cr, l.x0 + 0.5, l.y0 + 0.5);
        cairo_line_to(peer->cr, l.x1 + 0.5, l.y1 + 0.5);
        // Stroking also clears the path, so each line is rasterised by itself.
        cairo_stroke(peer->cr);
    }
    // Finishes any pending drawing before the pixels are read through the SDL surface.
    cairo_surface_flush(peer->surface);
}

void cairo_close(CairoPeer* peer)
{
    cairo_destroy(peer->cr);
    cairo_surface_destroy(peer->surface);
    delete peer;
}

struct Sdl2Peer {
    void* module;
    // Opaque here: the module's own Peer, handed back to its functions as it came.
    void* renderer;
    std::vector<int> xy;  // x0, y0, x1, y1 a line
    void (*draw)(void*, const int*, int, Uint8, Uint8, Uint8);
    void (*gfx_draw)(void*, const int*, int, Uint8, Uint8, Uint8);
    void (*close)(void*);
};

Sdl2Peer* sdl2_open(SDL_Surface* s, const std::vector<Line>& lines)
{
#if defined(RUNSLICE_SDL2_PEER)
    // RTLD_NOW resolves every function at load, so a missing library shows up here and not in the
    // middle of a draw.
    void* module = dlopen(RUNSLICE_SDL2_PEER, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (module == nullptr) {
        std::fprintf(stderr, "SDL2's renderer is left out: %s\n", dlerror());
        return nullptr;
    }
    using Open = void* (*)(void*, int, int, int);
    const auto open = reinterpret_cast<Open>(dlsym(module, "sdl2_peer_open"));
    auto* peer = new Sdl2Peer{module, nullptr, {}, nullptr, nullptr, nullptr};
    for (const Line& l : lines)
        peer->xy.insert(peer->xy.end(), {l.x0, l.y0, l.x1, l.y1});
    using Draw = void (*)(void*, const int*, int, Uint8, Uint8, Uint8);
    peer->draw = reinterpret_cast<Draw>(dlsym(module, "sdl2_peer_draw"));
    peer->gfx_draw = reinterpret_cast<Draw>(dlsym(module, "sdl2_gfx_peer_draw"));
    peer->close = reinterpret_cast<void (*)(void*)>(dlsym(module, "sdl2_peer_close"));
    // A failed lookup of the open function ends up as a null renderer, so the test below covers it
    // too.
    peer->renderer = open != nullptr ? open(s->pixels, s->w, s->h, s->pitch) : nullptr;
    if (peer->renderer == nullptr || peer->draw == nullptr || peer->gfx_draw == nullptr || peer->close == nullptr) {
        std::fprintf(stderr, "SDL2's renderer is left out: it did not start\n");
        dlclose(module);
        delete peer;
        return nullptr;
    }
    return peer;
#else
    (void)s;
    (void)lines;
    // Callers must test for null, since the draw and close functions dereference the peer
    // unchecked.
    return nullptr;
#endif
}

void sdl2_lines(Sdl2Peer* peer, Uint8 r, Uint8 g, Uint8 b)
{
    // Four ints a line: 12 ints are 3 lines.
    peer->draw(peer->renderer, peer->xy.data(), int(peer->xy.size() / 4), r, g, b);
}

void sdl2_gfx_lines(Sdl2Peer* peer, Uint8 r, Uint8 g, Uint8 b)
{
    peer->gfx_draw(peer->renderer, peer->xy.data(), int(peer->xy.size() / 4), r, g, b);
}

void sdl2_close(Sdl2Peer* peer)
{
    // Must come before dlclose, which may unmap the code this pointer calls.
    peer->close(peer->renderer);
    dlclose(peer->module);
    delete peer;
}
