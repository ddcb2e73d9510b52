/* A window of lines drawn with runslice_line: a star from the window's
 * centre whose lines run on past its edges, where the library clips them.
 * Drawn again whenever the window changes; closing it ends the program.
 *
 *   cc lines_sdl2.c $(pkg-config --cflags --libs runslice-sdl2) -o lines_sdl2
 *   or CMake with this folder's CMakeLists.txt */
#include <runslice.h>

#include <stdio.h>

/* Where each line heads, in eighths of the window's width from its centre:
 * twice the width at most, so every line leaves the window. */
static const int heading[][2] = {
    {16, 0}, {16, 6}, {16, 16}, {6, 16}, {0, 16}, {-6, 16}, {-16, 16}, {-16, 6},
    {-16, 0}, {-16, -6}, {-16, -16}, {-6, -16}, {0, -16}, {6, -16}, {16, -16}, {16, -6},
};

static int draw(SDL_Window *window)
{
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (!surface)
        return -1;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
    const int cx = surface->w / 2, cy = surface->h / 2, eighth = surface->w / 8;
    for (int i = 0; i < 16; ++i) {
        /* The library takes the pixel value as SDL_FillRect does: mapped once a line. */
        const Uint32 pixel = SDL_MapRGB(surface->format, 255 - 12 * i, 64 + 12 * i, 160);
        if (runslice_line(surface, cx, cy, cx + heading[i][0] * eighth, cy + heading[i][1] * eighth, pixel) != 0)
            return -1;
    }
    return SDL_UpdateWindowSurface(window);
}

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "lines: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("runslice_line", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          640, 400, SDL_WINDOW_RESIZABLE);
    int status = window && draw(window) == 0 ? 0 : 1;
    SDL_Event event;
    while (status == 0 && SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && draw(window) != 0)
            status = 1;
    }
    if (status != 0)
        fprintf(stderr, "lines: %s\n", SDL_GetError());
    SDL_Quit();
    return status;
}
