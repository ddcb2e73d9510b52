// Worked examples of the drawer: pixels in drawing order, a bar between slices.
#pragma once

#include "tests/reference.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

struct Example {
    const char* shows;
    int x0, y0, x1, y1;
    const char* drawn;  // "(x,y) (x,y) | (x,y) ..."; a straight line is one run
};

// Names each test of a table's rows after its row's `shows`
// (INSTANTIATE_TEST_SUITE_P's last argument).
struct ByShows {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return info.param.shows;
    }
};

// How a test that takes an example as its parameter prints it.
inline void PrintTo(const Example& e, std::ostream* os)
{
    *os << e.shows << " (" << e.x0 << "," << e.y0 << ")-(" << e.x1 << "," << e.y1 << ")";
}

// Every row is hand-worked, not computed.
inline const std::vector<Example>& worked_examples()
{
    static const std::vector<Example> table = {
        {"even_slices_wide", 0, 0, 5, 2, "(0,0) (1,0) | (2,1) (3,1) | (4,2) (5,2)"},
        {"even_slices_tall", 0, 0, 2, 5, "(0,0) (0,1) | (1,2) (1,3) | (2,4) (2,5)"},
        {"odd_q_middle_slice", 0, 0, 6, 2, "(0,0) (1,0) | (2,1) (3,1) (4,1) | (5,2) (6,2)"},
        {"remainder_makes_long_middle", 0, 0, 7, 2, "(0,0) (1,0) | (2,1) (3,1) (4,1) (5,1) | (6,2) (7,2)"},
        {"spare_pixel_to_last_slice_wide", 0, 0, 4, 2, "(0,0) | (1,1) (2,1) | (3,2) (4,2)"},
        {"spare_pixel_to_last_slice_tall", 0, 0, 2, 4, "(0,0) | (1,1) (1,2) | (2,3) (2,4)"},
        {"one_row_step_odd_length", 0, 0, 4, 1, "(0,0) (1,0) | (2,1) (3,1) (4,1)"},
        {"one_row_step_even_length", 0, 0, 5, 1, "(0,0) (1,0) (2,0) | (3,1) (4,1) (5,1)"},
        {"accumulator_picks_third_slice", 0, 0, 8, 3, "(0,0) (1,0) | (2,1) (3,1) | (4,2) (5,2) (6,2) | (7,3) (8,3)"},
        {"long_end_slices", 0, 0, 9, 2, "(0,0) (1,0) (2,0) | (3,1) (4,1) (5,1) (6,1) | (7,2) (8,2) (9,2)"},
        {"slices_2_3_4_3_2", 0, 0, 13, 4,
         "(0,0) (1,0) | (2,1) (3,1) (4,1) | (5,2) (6,2) (7,2) (8,2) | (9,3) (10,3) (11,3) | (12,4) (13,4)"},
        {"slices_2_4_3_3_4_2", 0, 0, 17, 5,
         "(0,0) (1,0) | (2,1) (3,1) (4,1) (5,1) | (6,2) (7,2) (8,2) | (9,3) (10,3) (11,3) | "
         "(12,4) (13,4) (14,4) (15,4) | (16,5) (17,5)"},
        {"leftward_wide", 5, 0, 0, 2, "(5,0) (4,0) | (3,1) (2,1) | (1,2) (0,2)"},
        {"leftward_wide_reversed", 0, 2, 5, 0, "(5,0) (4,0) | (3,1) (2,1) | (1,2) (0,2)"},
        {"tall_drawn_from_upper_end", 0, 5, 2, 0, "(2,0) (2,1) | (1,2) (1,3) | (0,4) (0,5)"},
        {"single_point", 3, 3, 3, 3, "(3,3)"},
        {"vertical_down", 3, 4, 3, 7, "(3,4) (3,5) (3,6) (3,7)"},
        {"vertical_up_drawn_down", 3, 7, 3, 4, "(3,4) (3,5) (3,6) (3,7)"},
        {"horizontal_rightward", 0, 7, 9, 7,
         "(0,7) (1,7) (2,7) (3,7) (4,7) (5,7) (6,7) (7,7) (8,7) (9,7)"},
        {"horizontal_leftward", 9, 7, 0, 7,
         "(9,7) (8,7) (7,7) (6,7) (5,7) (4,7) (3,7) (2,7) (1,7) (0,7)"},
        {"diagonal_leftward", 4, 0, 0, 4, "(4,0) (3,1) (2,2) (1,3) (0,4)"},
    };
    return table;
}

// The runs of an example's `drawn` text.
inline std::vector<std::vector<Pixel>> parse_runs(const std::string& text)
{
    std::vector<std::vector<Pixel>> runs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        int x, y, used;
        if (text[i] == '|')
            runs.emplace_back();
        else if (text[i] == '(' && std::sscanf(text.c_str() + i, "(%d,%d)%n", &x, &y, &used) == 2)
            runs.back().emplace_back(x, y), i += used - 1;
    }
    return runs;
}

inline std::vector<Pixel> flatten(const std::vector<std::vector<Pixel>>& runs)
{
    std::vector<Pixel> all;
    for (const auto& run : runs)
        all.insert(all.end(), run.begin(), run.end());
    return all;
}

// Clipped lines on a 16 x 12 surface, worked by hand from the unclipped line.
inline const std::vector<Example>& clipped_examples()
{
    static const std::vector<Example> table = {
        // (0,0)-(17,5) moved 3 left: its second slice, (-1..2, 1), is cut at x = 0.
        {"slice_cut_in_the_middle_at_left_edge", -3, 0, 14, 5,
         "(0,1) (1,1) (2,1) | (3,2) (4,2) (5,2) | (6,3) (7,3) (8,3) | (9,4) (10,4) (11,4) (12,4) | "
         "(13,5) (14,5)"},
        // (0,0)-(4,2) moved 1 up: the tie at x = 1 (y = -1/2) goes down, onto row 0.
        {"tie_pixel_on_top_edge", 0, -1, 4, 1, "(1,0) (2,0) | (3,1) (4,1)"},
        // (0,0)-(4,2) moved to leave through the bottom edge, and through the right one.
        {"leaves_through_bottom_edge", 10, 10, 14, 12, "(10,10) | (11,11) (12,11)"},
        {"leaves_through_right_edge", 13, 0, 17, 2, "(13,0) | (14,1) (15,1)"},
        {"vertical_from_far_above", 5, -1000000, 5, 2, "(5,0) (5,1) (5,2)"},
        {"horizontal_from_far_right", 2147483647, 3, 12, 3, "(15,3) (14,3) (13,3) (12,3)"},
        {"diagonal_through_corner", -2, 2, 2, -2, "(0,0)"},
        {"misses_everything", -5, 13, 30, 40, ""},
    };
    return table;
}

// Lines off a 16 x 12 surface whose pixels come from the reference: every
// edge, corners, and endpoints out to the int limits.
inline const std::vector<Example>& clipped_cases()
{
    const int lo = -2147483647 - 1, hi = 2147483647;
    static const std::vector<Example> table = {
        {"enters_left_leaves_right", -7, 2, 22, 9, nullptr},
        {"enters_top_leaves_bottom", 3, -9, 12, 20, nullptr},
        {"enters_right_leaves_left_tall", 19, -3, -4, 15, nullptr},
        {"through_top_left_corner", -3, -3, 3, 3, nullptr},
        {"through_bottom_right_corner", 12, 8, 19, 15, nullptr},
        {"touches_only_a_corner_from_outside", 15, -1, 17, 1, nullptr},
        {"int_extremes_nearly_flat", lo, 3, hi, 5, nullptr},
        {"int_extremes_nearly_flat_reversed", hi, 5, lo, 3, nullptr},
        {"int_extremes_nearly_steep", 3, lo, 9, hi, nullptr},
        {"int_corners_diagonal", lo, lo, hi, hi, nullptr},
        {"int_corners_antidiagonal", hi, lo, lo, hi, nullptr},
        {"int_horizontal_full_width", lo, 6, hi, 6, nullptr},
        {"int_vertical_full_height", 7, hi, 7, lo, nullptr},
        {"one_end_on_surface_other_at_limit", 8, 6, lo, hi, nullptr},
        {"both_ends_far_but_passing_near_centre", -1000003, -750001, 1000019, 750013, nullptr},
        {"horizontal_above", -20, -1, 40, -1, nullptr},
        {"vertical_right_of_surface", 16, -5, 16, 20, nullptr},
        {"diagonal_missing_the_corner", 17, -1, 30, -14, nullptr},
        {"single_point_off_surface", -1, 4, -1, 4, nullptr},
    };
    return table;
}
