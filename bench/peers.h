// The line drawers a user might pick instead of this one, each drawing a
// workload's lines into the benchmark's surface: AGG's outline renderer,
// cairo without antialiasing (width 1, between pixel centres), and SDL2's
// software renderer, drawn on directly and through SDL2_gfx, which live in
// a module of their own (SDL2 and SDL 1.2 share their functions' names, so
// it is loaded with RTLD_DEEPBIND).
#pragma once

#include "bench/lines.h"

#include <SDL.h>

#include <vector>

void agg_lines(SDL_Surface* s, const std::vector<Line>& lines, Uint8 r, Uint8 g, Uint8 b);

struct CairoPeer;
CairoPeer* cairo_open(SDL_Surface* s);
void cairo_lines(CairoPeer* peer, const std::vector<Line>& lines, Uint8 r, Uint8 g, Uint8 b);
void cairo_close(CairoPeer* peer);

// SDL2's renderer on s's memory, or null where it cannot be had: the module
// is missing, or the sanitizers (which refuse RTLD_DEEPBIND) are on.
struct Sdl2Peer;
Sdl2Peer* sdl2_open(SDL_Surface* s, const std::vector<Line>& lines);
void sdl2_lines(Sdl2Peer* peer, Uint8 r, Uint8 g, Uint8 b);      // the lines it was opened with
void sdl2_gfx_lines(Sdl2Peer* peer, Uint8 r, Uint8 g, Uint8 b);  // those again, through SDL2_gfx
void sdl2_close(Sdl2Peer* peer);
