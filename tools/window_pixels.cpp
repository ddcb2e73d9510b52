// Reads a window's pixels from the X server, as stored: prints, for each
// 320 x 200 quadrant, its distinct pixel values with the colour each stands
// for, and writes the window as a PPM image of those colours.
//
// A colour comes from the visual's channel masks on a TrueColor or
// DirectColor visual, scaled to 8 bits (a 5-bit 31 is 255), and from the
// window's colormap on a palettized one. Output lines read
//     quadrant 0: 0xf800 #ff0000 x64000
// with quadrants numbered left to right, top to bottom.
//
// usage: window_pixels WINDOW-ID OUT.ppm   (DISPLAY names the X server)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

struct Rgb {
    unsigned r, g, b;
};

unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    return unsigned((pixel & mask) >> shift) * 255 / unsigned(max);
}

Rgb colour_of(Display* display, const XWindowAttributes& a, unsigned long pixel)
{
    const Visual* v = a.visual;
    if (v->c_class == TrueColor || v->c_class == DirectColor)
        return {channel(pixel, v->red_mask), channel(pixel, v->green_mask), channel(pixel, v->blue_mask)};
    XColor c = {};
    c.pixel = pixel;
    XQueryColor(display, a.colormap, &c);
    return {unsigned(c.red >> 8), unsigned(c.green >> 8), unsigned(c.blue >> 8)};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW-ID OUT.ppm\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) {
        std::fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "%s: cannot read the window's pixels\n", argv[0]);
        return 1;
    }

    FILE* ppm = std::fopen(argv[2], "wb");
    if (ppm == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    std::fprintf(ppm, "P6\n%d %d\n255\n", a.width, a.height);
    std::map<unsigned long, Rgb> colours;
    std::map<std::tuple<int, unsigned long>, long> counts;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            auto known = colours.find(pixel);
            if (known == colours.end())
                known = colours.emplace(pixel, colour_of(display, a, pixel)).first;
            const unsigned char rgb[3] = {(unsigned char)known->second.r, (unsigned char)known->second.g,
                                          (unsigned char)known->second.b};
            std::fwrite(rgb, 1, 3, ppm);
            ++counts[{(y >= 200) * 2 + (x >= 320), pixel}];
        }
    std::fclose(ppm);
    for (const auto& [key, n] : counts) {
        const auto& [quadrant, pixel] = key;
        const Rgb& c = colours[pixel];
        std::printf("quadrant %d: %#lx #%02x%02x%02x x%ld\n", quadrant, pixel, c.r, c.g, c.b, n);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
