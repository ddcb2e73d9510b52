// The textbook baseline: Bresenham with one decision per pixel.
#pragma once

#include <SDL.h>

void bresenham_line(SDL_Surface* surface, int x0, int y0, int x1, int y1, Uint32 value);
