/* runslice.h - exact lines on SDL surfaces, by Bresenham's run-slice method.

   One call, for C and C++, built against SDL 1.2 (link runslice-sdl12) or
   SDL2 (link runslice-sdl2); the same header serves both.

   int runslice_line(SDL_Surface *surface, int x0, int y0, int x1, int y1,
                     Uint32 pixel);

   What it does: writes the value `pixel` into each pixel of the line from
   (x0, y0) to (x1, y1), both endpoints included, that lies inside the
   surface's clip rectangle (SDL_SetClipRect; the whole surface unless it
   was set), and writes nothing anywhere else. `pixel` is already in the
   surface's format, as SDL_FillRect takes it: SDL_MapRGB(surface->format,
   r, g, b), say, worked out once for as many lines as share the colour, or
   a palette index on an 8-bit surface. Coordinates are pixels, x to the
   right and y downwards from the surface's top-left corner; the endpoints
   may be anywhere in int, on the surface or far off it, and the pixels
   drawn are the same as if the surface were infinite and only its clip
   rectangle kept.

   The rule: along the line's longer axis (x when it is as wide as it is
   tall) there is one pixel at each step, the one whose centre is nearest
   the ideal line between the endpoints' centres; where two are equally
   near, the one on the side of the lower endpoint (the larger y for a line
   wider than tall; for a taller one, the x nearer the lower endpoint's).
   A line and its reverse are the same pixels.

   The contract:
   - Any surface of 1, 2, 3 or 4 bytes a pixel (8, 15 or 16, 24, 32 bits),
     in any channel order and pitch. Each pixel drawn is written as
     SDL_FillRect writes `pixel` there: its low byte at 1 byte a pixel, its
     low 16 bits at 2, its low 24 bits at 3 (in the order the surface's
     masks give on this processor), all of it at 4.
   - A surface that needs it (SDL_MUSTLOCK) is locked for the call and
     unlocked before it returns.
   - It returns 0 when it has drawn, or had nothing to draw on (an empty
     clip rectangle). Otherwise it writes nothing, returns -1 and sets an
     SDL error (SDL_GetError) that begins "runslice_line: " and says why:
     "the surface is NULL"; "the surface has no format"; "the surface has
     N bytes a pixel" (other than 1 to 4); "the surface cannot be locked"
     (with SDL's reason), the lock failing; "the surface has no pixel
     memory", its `pixels` NULL once locked (a surface made over no memory,
     or whose memory is not yet given), the lock undone.
   - It allocates nothing, keeps no state between calls but the
     processor's first-level cache geometry (read at the first call, the
     same for every thread), needs no C++ runtime, and its library defines
     no other global name.

   An example, three lines in one colour on the window's surface (SDL2),
   the second one clipped exactly to it, the third checked:

       #include <runslice.h>

       SDL_Surface *s = SDL_GetWindowSurface(window);
       Uint32 orange = SDL_MapRGB(s->format, 255, 128, 0);
       runslice_line(s, 0, 0, s->w - 1, s->h - 1, orange);
       runslice_line(s, -1000, 20, 5000, 30, orange);
       if (runslice_line(s, 10, 10, 10, 200, orange) != 0)
           fprintf(stderr, "%s\n", SDL_GetError());
       SDL_UpdateWindowSurface(window);

   Copyright (c) 2026 the runslice authors

   This software is provided 'as-is', without any express or implied
   warranty.  In no event will the authors be held liable for any damages
   arising from the use of this software.

   Permission is granted to anyone to use this software for any purpose,
   including commercial applications, and to alter it and redistribute it
   freely, subject to the following restrictions:

   1. The origin of this software must not be misrepresented; you must not
      claim that you wrote the original software. If you use this software
      in a product, an acknowledgment in the product documentation would be
      appreciated but is not required.
   2. Altered source versions must be plainly marked as such, and must not be
      misrepresented as being the original software.
   3. This notice may not be removed or altered from any source distribution.
*/
#ifndef RUNSLICE_H
#define RUNSLICE_H

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

int runslice_line(SDL_Surface *surface, int x0, int y0, int x1, int y1, Uint32 pixel);

#ifdef __cplusplus
}
#endif

#endif /* RUNSLICE_H */
