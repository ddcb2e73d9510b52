/* The window of lines_sdl2.c on SDL 1.2: a star from the window's centre
 * whose lines run on past its edges, where the library clips them. Drawn
 * again at the new size when the window is resized, and whenever SDL says
 * it was uncovered; closing it ends the program.
 *
 *   cc lines_sdl12.c $(pkg-config --cflags --libs runslice-sdl12) -o lines_sdl12
 *   or CMake with this folder's CMakeLists.txt */
#include <runslice.h>

#include <stdio.h>

/* Where each line heads, in eighths of the window's width from its centre:
 * twice the width at most, so every line leaves the window. */
static const int heading[][2] = {
    {16, 0}, {16, 6}, {16, 16}, {6, 16}, {0, 16}, {-6, 16}, {-16, 16}, {-16, 6},
    {-16, 0}, {-16, -6}, {-16, -16}, {-6, -16}, {0, -16}, {6, -16}, {16, -16}, {16, -6},
};

static const Uint32 mode = SDL_SWSURFACE | SDL_RESIZABLE;

static int draw(SDL_Surface *screen)
{
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 0, 0));
    const int cx = screen->w / 2, cy = screen->h / 2, eighth = screen->w / 8;
    for (int i = 0; i < 16; ++i) {
        /* The library takes the pixel value as SDL_FillRect does: mapped once a line. */
        const Uint32 pixel = SDL_MapRGB(screen->format, 255 - 12 * i, 64 + 12 * i, 160);
        if (runslice_line(screen, cx, cy, cx + heading[i][0] * eighth, cy + heading[i][1] * eighth, pixel) != 0)
            return -1;
    }
    return SDL_Flip(screen);
}

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "lines: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("runslice_line", NULL);
    SDL_Surface *screen = SDL_SetVideoMode(640, 400, 32, mode);
    int status = screen && draw(screen) == 0 ? 0 : 1;
    SDL_Event event;
    while (status == 0 && SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_VIDEORESIZE) {
            /* The old surface is gone: the new one is the new size. */
            screen = SDL_SetVideoMode(event.resize.w, event.resize.h, 32, mode);
            status = screen && draw(screen) == 0 ? 0 : 1;
        } else if (event.type == SDL_VIDEOEXPOSE && draw(screen) != 0) {
            status = 1;
        }
    }
    if (status != 0)
        fprintf(stderr, "lines: %s\n", SDL_GetError());
    SDL_Quit();
    return status;
}
