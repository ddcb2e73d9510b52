// The exact reference for a line: at every step along the major axis, the
// pixel nearest the ideal line, ties to the side of the lower endpoint.
#pragma once

#include <utility>
#include <vector>

using Pixel = std::pair<int, int>;  // (x, y)

// The pixels of the line (x0, y0)-(x1, y1) that lie in [0, w) x [0, h), in
// drawing order: from the upper endpoint (for a horizontal line, from the
// first). Endpoints may be any ints.
std::vector<Pixel> reference_line(int x0, int y0, int x1, int y1, int w, int h);
