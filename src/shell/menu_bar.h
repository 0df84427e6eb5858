// The main loop and its menu bar: the rows and their key letters, the bar's
// place at the right edge, the image kept under it, and one menu cycle.
#pragma once

#include <cstdint>

#include "ui/saved_area.h"

namespace shell {

struct MenuState {
    bool menu_shown = true;
    ui::SavedArea under;              // what lay under the bar when it was drawn
    std::int16_t current_row = 1;     // the highlighted command (77: N without a print row)
    std::int16_t menu_item_count = 16;
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    bool printing = false;            // the drawing after this cycle goes to the printer
};

extern MenuState menu;

// Releases a held image and starts over: shown, row 1, nothing pending.
void reset_menu_state();

// The bar's size and place for the open mode; also the whole screen as the viewport.
void menu_layout();

// Draws the bar and its rows.
void draw_menu();

// When the bar is shown: keeps what lies under it (or beeps when memory is
// short), draws it and marks the current row.
void show_menu();

// Hides the bar, putting back what lay under it, or shows it again.
void toggle_menu();

// One menu cycle: runs commands until one leaves the cycle (Draw, Animate, a
// print run, the Quit question), then draws or prints as asked. Sets
// quit_requested when the user confirms Quit.
void main_loop(bool& quit_requested);

}  // namespace shell
