// The small drawing helpers the interface units share: the bottom line,
// clearing, framing and inverting areas, and the whole screen as viewport.
#pragma once

#include <string>

namespace ui {

// The text centred on a black bar whose text line ends at baseline.
void bottom_line(const std::string& text, int baseline);

// Blanks the bottom text line of the screen.
void clear_bottom_line();

// Fills the inside of the rectangle (one pixel in) with colour 0.
void clear_inside(int x1, int y1, int x2, int y2);

// Inverts a small area in place (at most 500 bytes of image; larger is left alone).
void invert_area(int x1, int y1, int x2, int y2);

// Clears the whole screen with the pointer hidden.
void clear_screen();

// The whole screen as the viewport, no clipping.
void full_viewport();

// Filled box framed in colour 1 (colour 255: close dots in colour 1), or
// only the frame in colour when frame_only.
void frame_box(int x1, int y1, int x2, int y2, int colour, bool frame_only);

}  // namespace ui
