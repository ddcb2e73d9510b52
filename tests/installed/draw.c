/* A program that uses the installed library, built from the install prefix
 * only, as C and as C++ (the header's C linkage), against SDL 1.2 or SDL2:
 * one sloped line on a surface in memory, every pixel checked, and the
 * refusal of a null surface. Prints the SDL it was built against. */
#include <runslice.h>

#include <stdio.h>
#include <string.h>

int main(void)
{
    static const char *const expected[] = {
        "xx......",
        "..xx....",
        "....xx..",
        "......xx",
    };
    SDL_Surface *surface = SDL_CreateRGBSurface(0, 8, 4, 32, 0xff0000, 0xff00, 0xff, 0);
    if (!surface) {
        fprintf(stderr, "no surface: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 red = SDL_MapRGB(surface->format, 255, 0, 0);
    int failed = runslice_line(surface, 0, 0, 7, 3, red) != 0;
    for (int y = 0; y < 4; ++y) {
        const Uint32 *row = (const Uint32 *)((const Uint8 *)surface->pixels + y * surface->pitch);
        char actual[9] = "";
        for (int x = 0; x < 8; ++x)
            actual[x] = row[x] == red ? 'x' : row[x] == 0 ? '.' : '?';
        failed |= memcmp(actual, expected[y], 8) != 0;
        printf("%s  %s\n", actual, expected[y]);
    }
    SDL_ClearError();
    if (runslice_line(NULL, 0, 0, 1, 1, red) != -1 || !*SDL_GetError()) {
        puts("a null surface was not refused with an error");
        failed = 1;
    }
    SDL_FreeSurface(surface);
    printf("SDL %d.%d: %s\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, failed ? "FAIL" : "ok");
    return failed;
}
