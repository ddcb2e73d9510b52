// The benchmark's workloads: lists of lines, and what drawing them costs.
#pragma once

#include <string>
#include <vector>

struct Line {
    int x0, y0, x1, y1;
};

struct Workload {
    std::string name;
    int w, h;  // the surface they are drawn on
    std::vector<Line> lines;
    long pixels;   // pixel writes for the whole list
    long lookups;  // SDL_MapRGB calls the drawer makes: one per slice, one per straight line
};

// The demo's frame, as its pattern draws it: 4160 lines on 640 x 400.
Workload fan_frame();

// Lines of one shape at many places and in all four directions: `minor`
// rows (or columns) crossed over `major` steps, on a 1280 x 1280 surface.
Workload family(const std::string& name, int major, int minor, bool wide);
