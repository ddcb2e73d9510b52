// A C++ program that defines, as its own global functions, every internal
// name the library's archives once defined beside runslice_line (nm -g
// --defined-only of them before the drawer's names were made internal; the
// types named alike), and links the library: the linker must not hand the
// library these in place of its own. Each records that it was called; the
// library must still draw exactly.
#include "raster/runslice.h"
#include "tests/reference.h"
#include "tests/surface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// The program's own types, of the names the drawer's were.
struct Target {};
struct Slices {};
struct FixedPixel {};
struct MappedColour {};

namespace {
std::string called;
}

template <class Colour>
void draw_slices(const Target&, const Slices&, Colour);
template <class Colour>
void draw_clipped_line(const Target&, int, int, int, int, Colour);
template <class Colour>
void draw_in(const Target&, int, int, int, int, Colour);
template <class Colour>
void draw_surface_line(const Target&, int, int, int, int, Colour);
template <class Colour>
void draw_row(const Target&, std::ptrdiff_t, int, int, Colour);

template <> void draw_slices(const Target&, const Slices&, FixedPixel) { called += " draw_slices"; }
template <> void draw_slices(const Target&, const Slices&, MappedColour) { called += " draw_slices"; }
template <> void draw_clipped_line(const Target&, int, int, int, int, FixedPixel) { called += " draw_clipped_line"; }
template <> void draw_clipped_line(const Target&, int, int, int, int, MappedColour) { called += " draw_clipped_line"; }
template <> void draw_in(const Target&, int, int, int, int, FixedPixel) { called += " draw_in"; }
template <> void draw_in(const Target&, int, int, int, int, MappedColour) { called += " draw_in"; }
template <> void draw_surface_line(const Target&, int, int, int, int, FixedPixel) { called += " draw_surface_line"; }
template <> void draw_surface_line(const Target&, int, int, int, int, MappedColour) { called += " draw_surface_line"; }
template <> void draw_row(const Target&, std::ptrdiff_t, int, int, FixedPixel) { called += " draw_row"; }
template <> void draw_row(const Target&, std::ptrdiff_t, int, int, MappedColour) { called += " draw_row"; }
void fill_any(Uint8*, int, Uint32) { called += " fill_any"; }
void fill_long(Uint8*, std::ptrdiff_t, Uint32) { called += " fill_long"; }

namespace {

// Lines that go through each of those names: inside and clipped, sloped,
// straight, short and long rows.
struct NamedLine {
    const char* name;
    int x0, y0, x1, y1;
};

void PrintTo(const NamedLine& l, std::ostream* os) { *os << l.name; }

class ProgramsOwnNames : public ::testing::TestWithParam<NamedLine> {};

TEST_P(ProgramsOwnNames, AreNotTheLibrarys)
{
    const NamedLine& l = GetParam();
    Guarded g(200, 20, 4 * 200 + 8);
    ASSERT_NE(g.surface, nullptr) << SDL_GetError();
    const Uint32 ink = 0x5A3C7E91;
    called.clear();
    ASSERT_EQ(runslice_line(g.surface, l.x0, l.y0, l.x1, l.y1, ink), 0) << SDL_GetError();
    EXPECT_EQ(called, "") << "the library called the program's";
    EXPECT_EQ(describe_difference(g, expected_memory(g, reference_line(l.x0, l.y0, l.x1, l.y1, g.w, g.h), ink),
                                  l.name),
              "");
}

const NamedLine named_lines[] = {
    {"sloped_inside", 1, 1, 150, 9},     {"sloped_clipped", -40, -3, 260, 25}, {"long_row", 0, 5, 199, 5},
    {"short_row_clipped", -5, 7, 3, 7}, {"column", 10, 0, 10, 19},           {"long_slices", 0, 0, 199, 1},
};

INSTANTIATE_TEST_SUITE_P(Library, ProgramsOwnNames, ::testing::ValuesIn(named_lines),
                         [](const ::testing::TestParamInfo<NamedLine>& i) { return std::string(i.param.name); });

}  // namespace
