// Test surfaces: pixel memory with canary bytes around it and in every row's
// padding, so that a stray write anywhere shows in a byte comparison.
#pragma once

#include "raster/line.h"
#include "tests/reference.h"

#include <string>
#include <utility>
#include <vector>

constexpr int guard_bytes = 64;
constexpr Uint8 canary = 0xA5;

// A 32-bit surface of w x h pixels over `pitch`-byte rows, its pixel memory
// all canary. The masks default to 0x00RRGGBB. Making one makes it the
// screen, the surface draw_line draws on; it is freed, and screen cleared,
// when it goes out of scope, however the test leaves (a failed ASSERT too).
struct Guarded {
    Guarded(int w, int h, int pitch, Uint32 rmask = 0x00FF0000, Uint32 gmask = 0x0000FF00,
            Uint32 bmask = 0x000000FF);
    ~Guarded();
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // Sets every byte back to canary and makes this surface the screen again.
    void reset();

    std::vector<Uint8> memory;  // guard, rows (pitch bytes each), guard
    SDL_Surface* surface;
    int w, h, pitch;
};

// What the memory must hold once `pixels` alone have been written with value.
std::vector<Uint8> expected_memory(const Guarded& g,
                                   const std::vector<Pixel>& pixels, Uint32 value);

// Byte offset of pixel (x, y) within g's pixel memory.
inline long offset_of(const Guarded& g, int x, int y) { return long(y) * g.pitch + 4L * x; }

// "" when g's memory is `expected`; otherwise where the first difference is,
// and the paths of the actual and expected images written to test-output/,
// named by the program, `name` (the case, and the line where there are many)
// and the surface.
std::string describe_difference(const Guarded& g, const std::vector<Uint8>& expected,
                                const std::string& name);
