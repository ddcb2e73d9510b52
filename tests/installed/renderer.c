/* The renderer path of docs/library.md, on SDL2's dummy video driver: lines
 * drawn into a streaming texture's locked pixels, wrapped in a surface,
 * then copied to the renderer and read back, against the same lines drawn
 * on a plain surface. Every pixel must agree, and the lines must have drawn
 * some. The size is odd and the lines run off every edge. */
#include <runslice.h>

#include <stdio.h>

enum { width = 333, height = 201 };
static const int lines[][4] = {
    {-50, 10, 400, 190}, {166, -1000, 170, 1000}, {332, 0, 0, 200}, {-7, 100, 340, 100}, {20, 250, 300, -40},
};

static int draw(SDL_Surface *surface)
{
    const Uint32 orange = SDL_MapRGB(surface->format, 255, 128, 0);
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
    for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i)
        if (runslice_line(surface, lines[i][0], lines[i][1], lines[i][2], lines[i][3], orange) != 0)
            return -1;
    return 0;
}

/* As docs/library.md shows it: lock, wrap, draw, unlock. */
static int draw_on_texture(SDL_Texture *texture)
{
    void *pixels;
    int pitch, w, h;
    Uint32 format;
    if (SDL_QueryTexture(texture, &format, NULL, &w, &h) != 0 || SDL_LockTexture(texture, NULL, &pixels, &pitch) != 0)
        return -1;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    int status = surface ? draw(surface) : -1;
    SDL_FreeSurface(surface);
    SDL_UnlockTexture(texture);
    return status;
}

int main(void)
{
    static Uint32 shown[width * height];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        printf("SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("renderer", 0, 0, width, height, 0);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    SDL_Texture *texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : NULL;
    SDL_Surface *plain = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!texture || !plain || draw_on_texture(texture) != 0 || SDL_RenderCopy(renderer, texture, NULL, NULL) != 0 ||
        SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_ARGB8888, shown, width * 4) != 0 || draw(plain) != 0) {
        printf("could not draw: %s\n", SDL_GetError());
        return 1;
    }
    long differ = 0, drawn = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Uint32 want = ((const Uint32 *)((const Uint8 *)plain->pixels + y * plain->pitch))[x];
            differ += (shown[y * width + x] & 0xffffff) != (want & 0xffffff);
            drawn += (want & 0xffffff) != 0;
        }
    printf("%ld pixels differ, %ld drawn\n", differ, drawn);
    SDL_Quit();
    return differ != 0 || drawn == 0;
}
