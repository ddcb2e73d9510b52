// The pages' own SDL_MapRGB (web/map_rgb.cpp, built here as web_map_rgb)
// against SDL 1.2's, on surfaces of every 32-bit channel order.
#include <SDL.h>
#include <gtest/gtest.h>

extern "C" Uint32 web_map_rgb(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b);

namespace {

struct Layout {
    const char* name;
    Uint32 r, g, b, a;
};

const Layout layouts[] = {
    {"xrgb", 0x00FF0000, 0x0000FF00, 0x000000FF, 0},          {"argb", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {"xbgr", 0x000000FF, 0x0000FF00, 0x00FF0000, 0},          {"abgr", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {"rgbx", 0xFF000000, 0x00FF0000, 0x0000FF00, 0},          {"bgra", 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {"narrow_565_in_32", 0x0000F800, 0x000007E0, 0x0000001F, 0},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class MapRgb : public ::testing::TestWithParam<Layout> {};

TEST_P(MapRgb, GivesSdlsValueForEveryComponent)
{
    const Layout& l = GetParam();
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, l.r, l.g, l.b, l.a);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    // The components are placed apart, so each one's every value, beside
    // others that differ from it, covers them all.
    for (int v = 0; v < 256; ++v) {
        const Uint8 r = Uint8(v), g = Uint8(255 - v), b = Uint8(v ^ 0x5A);
        ASSERT_EQ(web_map_rgb(s->format, r, g, b), SDL_MapRGB(s->format, r, g, b)) << "rgb " << v;
    }
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MapRgb, ::testing::ValuesIn(layouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
