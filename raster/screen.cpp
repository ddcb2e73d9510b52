// The process-wide video surface handle.
#include "raster/line.h"

SDL_Surface* screen = nullptr;
