// A minimal PNG writer: 8-bit RGBA, uncompressed, for the tools' images.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes w x h pixels, each 4 bytes R, G, B, A in that order, row after row,
// to `out` as a PNG file. Returns false if a write failed.
bool write_png_rgba(std::FILE* out, const std::uint8_t* rgba, int w, int h);
