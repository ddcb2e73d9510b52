// Test surfaces: pixel memory with canary bytes around it and in every row's
// padding, so that a stray write anywhere shows in a byte comparison. The
// one canaried surface of the tests, built against either SDL series.
#pragma once

#include "tests/reference.h"

#include <SDL.h>

#include <string>
#include <vector>

constexpr int guard_bytes = 64;
constexpr Uint8 canary = 0xA5;

// A surface of w x h pixels of `bits` bits over `pitch`-byte rows, its pixel
// memory all canary. The masks default to 0x00RRGGBB; freed when it goes
// out of scope, however the test leaves (a failed ASSERT too).
struct Guarded {
    Guarded(int w, int h, int pitch, Uint32 rmask = 0x00FF0000, Uint32 gmask = 0x0000FF00,
            Uint32 bmask = 0x000000FF, Uint32 amask = 0, int bits = 32);
    ~Guarded();
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // Sets every byte back to canary.
    void reset();

    std::vector<Uint8> memory;  // guard, rows (pitch bytes each), guard
    SDL_Surface* surface;       // null when SDL refused it (SDL_GetError says why)
    int w, h, pitch;
    int bytes;  // a pixel's bytes, (bits + 7) / 8

    // The last value fill_rect_bytes was asked for, and its bytes.
    mutable Uint32 filled_value = 0;
    mutable std::vector<Uint8> filled_bytes;
};

// Byte offset of pixel (x, y) within g's pixel memory.
inline long offset_of(const Guarded& g, int x, int y) { return long(y) * g.pitch + long(g.bytes) * x; }

// The bytes SDL_FillRect writes for `value` into one pixel of a surface of
// g's format: the independent account of how each depth holds a value.
std::vector<Uint8> fill_rect_bytes(const Guarded& g, Uint32 value);

// A pixel's value read from memory as the surface's format holds it (the
// 24-bit one in the processor's byte order).
Uint32 read_pixel(const Uint8* p, int bytes);

// What the memory must hold once `pixels` alone have been written with
// value, each as SDL_FillRect writes it.
std::vector<Uint8> expected_memory(const Guarded& g, const std::vector<Pixel>& pixels, Uint32 value);

// "" when g's memory is `expected`; otherwise where the first difference is,
// the paths of the actual and expected images written to test-output/,
// named by the program, `name` (the case, and the line where there are many)
// and the surface, and on a small surface both pictures side by side.
std::string describe_difference(const Guarded& g, const std::vector<Uint8>& expected, const std::string& name);
