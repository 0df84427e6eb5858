// The view control behind "View.." and "Get final view": the axes indicator
// in a square beside a 3 x 3 pad laid out like the numeric keypad, whose
// keys and buttons turn, zoom or revert the view.
#pragma once

#include <cstdint>

namespace commands {

struct PadRect {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Geometry of the panel, recomputed on every opening.
struct ViewControlState {
    std::int16_t button_size = 30;     // d: 21 in class 0, else 30
    std::int16_t button_divisor = 1;   // v: 2 in class 1 (vertical sizes halved)
    std::int16_t spacing = 40;         // e = d div 3 + d
    PadRect square;                    // the indicator square, screen pixels
    PadRect panel;                     // the pad
    PadRect standard_label;            // the strip under the pad naming the standard view's key
    bool screen_cleared = false;       // the screen under the panel could not be kept and was cleared
};

extern ViewControlState view_control_state;

void view_control_reset();

// Sets indicator_aspect, indicator_background and the geometry for the open
// graphics mode.
void pad_layout();

// Button n (1..9, numbered as the keypad digits: 7 8 9 on top).
PadRect pad_button(int n);

// The button strictly inside which (x, y) lies, or 0.
int pad_button_at(int x, int y);

// The scan code of the key button n stands for (Home for 7, Up for 8, ...).
std::uint16_t pad_button_scan(int n);

// Applies the action of a pad key to the view; false (and nothing changes)
// for a scan code that is not one of the pad's. Besides the nine buttons'
// keys and both fives, the main-row 0 and Ins (keypad 0) set the standard
// oblique view: z up, x and y toward the viewer, 30 degrees above the x-y plane.
bool pad_key_action(std::uint16_t scan);

// The modal panel of "View..": runs until Enter, Esc or a click beside the
// buttons and leaves the view as the user turned it. Every change of the
// view draws the picture anew under the panel; on leaving, the picture in
// the new view stays (a cut-short one is finished first).
void view_control();

// The panel of "Get final view": the same, on the view in force, with the
// pictures of the view it turns; on leaving, the screen it covered is put back.
void final_view_control();

}  // namespace commands
