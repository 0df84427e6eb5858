// Message boxes and prompts: the error box, the question box, the bottom
// line, the list rows of the menu bar and editors, and the small drawing
// helpers the other interface units share.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// The current list geometry in pixels; the menu bar and the editors set it.
struct ListBox {
    std::int16_t left = 0, top = 0, width = 0, height = 0;
};

extern ListBox list_box;

// Gives back what an open box kept of the screen (start-up, tests).
void reset_message_boxes();

// Two centred lines and "Press Space Bar to continue"; returns on a key
// (consumed) or a button (not waited out). Puts back what it covered. In a
// batch run the lines go to standard error and it returns at once.
void error_box(const std::string& line1, const std::string& line2);

// mode false: yes/no question, the answer is the one key typed ("y" for a
// click in the Yes square, "n" elsewhere); true: one-line text entry, Esc
// empties the answer. centred: captions centred, else indented two columns.
// In a batch run the captions go to standard error; a question is answered
// "n" and a text entry keeps its answer.
void ask_box(bool mode, std::string& answer, const std::string& caption1, const std::string& caption2, bool centred);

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

// Baseline of list row n.
int row_baseline(int n);

// Writes text on list row n in colour.
void list_row_text(const std::string& text, int n, int colour);

// Frames row n in colour 1 (on) or 0 (off).
void mark_row(int n, bool on);

// Blanks row n.
void fill_row(int n);

// The pointer lies strictly inside row n.
bool pointer_on_row(int n);

}  // namespace ui
