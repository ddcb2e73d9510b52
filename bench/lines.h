// The benchmark's workloads: lists of lines, and what drawing them costs.
#pragma once

#include <string>
#include <utility>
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

// One run of the drawer's stores: `count` pixels from pixel `offset` of the
// surface, `step` pixels apart (along a row, down a column, or both).
struct Run {
    long offset;
    int step, count;
};

// The runs the drawer stores for the workload's lines, one lookup each, on a
// surface whose rows are `row` pixels apart: a slice each for a sloped line,
// one run for a straight one. Every endpoint must lie on the surface.
std::vector<Run> runs_of(const Workload& w, int row);

// The demo's frame, as its pattern draws it: 4160 lines on 640 x 400.
Workload fan_frame();

// Lines of one shape at many places and in all four directions: `minor`
// rows (or columns) crossed over `major` steps, on a w x h surface (pitch
// 4w bytes), 1280 x 1280 unless given.
Workload family(const std::string& name, int major, int minor, bool x_major, int w = 1280, int h = 1280);

// 20 000 lines of dx x dy steps (dx >= dy >= 0) at many places on
// 1280 x 1280, in all four directions: short ones, for what a call costs.
Workload short_lines(const std::string& name, int dx, int dy);

// Lines of that slope whose ends lie 100 000 lengths off both sides of the
// 1280 x 1280 surface and which cross it from edge to edge, so that exactly
// 1280 pixels of each are visible; and, second, the same number of lines
// with that slope drawn on the surface from edge to edge, 1280 pixels each.
std::pair<Workload, Workload> clipped_family(const std::string& name, int major, int minor, bool x_major);
