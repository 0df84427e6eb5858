// The screen metrics every drawing and dialog unit places things by: the
// display class chosen at start-up, text line and character sizes, the form
// row height and the background and editing colours.
#pragma once

#include <cstdint>

namespace ui {

// Display classes: 0 320x200 four colours, 1 640x200 two colours, 2 640x350,
// 3 640x480, 4 720x348 two colours, 5 detect / unrecognised.
inline constexpr int CLASS_CGA_LOW = 0, CLASS_CGA_HIGH = 1, CLASS_EGA = 2, CLASS_VGA = 3, CLASS_HERCULES = 4,
                     CLASS_DETECT = 5;

struct ScreenMetrics {
    std::uint8_t display_class = CLASS_DETECT;
    std::int16_t line_height = 8;   // text line height in pixels
    std::int16_t char_width = 8;    // character cell width in pixels
    std::int16_t row_height = 8;    // one row of a form or an editor list
    std::int16_t background_colour = 0;
    std::int16_t edit_colour = 15;  // colour the line editor writes in
    bool menu_redraw_needed = false;  // the screen under the menu bar changed; see report_screen_changed
};

extern ScreenMetrics screen;

// Back to the values before graphics start.
void reset_screen_metrics();

// The screen under the menu bar was cleared or drawn over instead of being
// put back: the menu bar draws itself again when it next comes back.
void report_screen_changed();

// True when the screen changed since the last take; the flag is then clear.
bool take_screen_changed();

}  // namespace ui
