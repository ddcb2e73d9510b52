/* A user's shared object with the SDL2 library inside it: one function of
 * its own, which draws through runslice_line. */
#include <runslice.h>

int user_lines_diagonal(SDL_Surface *surface, Uint32 pixel)
{
    return runslice_line(surface, 0, 0, surface->w - 1, surface->h - 1, pixel);
}
