// Opens a graphics screen for tests of the interface units, with those
// units at their start values, and reads back what the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Graphics open in driver/mode (VGA 640x480 by default), screen metrics of
// that mode, pointer initialised (present unless the mouse is absent).
void open_screen(int driver = 9, int mode = 2);

// The visual page's colour numbers, row by row.
std::vector<std::uint8_t> visual_page();

// The colour number at a pixel of the visual page.
int pixel(int x, int y);

// How many pixels of the rectangle (inclusive) have colour.
int count_colour(int x1, int y1, int x2, int y2, int colour);

// The visual page shows text in the 8x8 font at some place: the glyphs'
// pixels in one colour, every other pixel of their cells in another.
bool screen_shows(const std::string& text);

}  // namespace test_support
