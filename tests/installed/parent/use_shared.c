/* Draws through the user's shared object: the diagonal of a 5 x 5 surface,
 * every pixel checked. */
#include <SDL.h>

#include <stdio.h>

int user_lines_diagonal(SDL_Surface *surface, Uint32 pixel);

int main(void)
{
    SDL_Surface *surface = SDL_CreateRGBSurface(0, 5, 5, 32, 0xff0000, 0xff00, 0xff, 0);
    if (!surface || user_lines_diagonal(surface, 0xff0000) != 0) {
        printf("could not draw: %s\n", SDL_GetError());
        return 1;
    }
    int wrong = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            wrong += ((const Uint32 *)((const Uint8 *)surface->pixels + y * surface->pitch))[x] != (x == y ? 0xff0000u : 0);
    printf("%d pixels wrong\n", wrong);
    SDL_FreeSurface(surface);
    return wrong != 0;
}
