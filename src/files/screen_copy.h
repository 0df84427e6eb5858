// Screen copies around full-screen dialogs: the whole screen kept in one
// heap block while a dialog runs and put back after it, or, where no copy
// could be taken, a cleared screen and a menu to draw again.
#pragma once

#include "ui/saved_area.h"

namespace files {

struct ScreenCopyState {
    bool screen_saved = false;  // a copy of the screen is held
    ui::SavedArea copy;         // the image of the whole screen
};

extern ScreenCopyState screen_copy;

// Frees a copy still held and forgets it.
void reset_screen_copy();

// Takes a copy of the whole screen when the heap has room for it and the
// image is not above the image limit; otherwise keeps nothing.
void save_screen();

// Puts the copy back and frees it; without one, clears the screen. Tells the
// main loop to draw its menu again exactly when the screen was cleared.
void restore_screen();

}  // namespace files
