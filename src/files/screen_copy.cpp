// Screen copies: one image of the whole screen at a time, held in the
// program's heap so that it counts against the free-memory budget.
#include "files/screen_copy.h"

#include "platform/graphics.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace files {

ScreenCopyState screen_copy;

namespace {

void release_copy() {
    ui::release_area(screen_copy.copy);
    screen_copy.screen_saved = false;
}

}  // namespace

void reset_screen_copy() {
    release_copy();
    screen_copy = ScreenCopyState{};
}

void save_screen() {
    ui::hide_pointer();
    if (screen_copy.screen_saved) release_copy();
    ui::full_viewport();
    screen_copy.copy = ui::save_area(0, 0, platform::getmaxx(), platform::getmaxy());
    screen_copy.screen_saved = screen_copy.copy.image != nullptr;
    ui::show_pointer();
}

void restore_screen() {
    ui::hide_pointer();
    ui::full_viewport();
    ui::screen.menu_redraw_needed = !screen_copy.screen_saved;
    if (screen_copy.screen_saved) {
        ui::restore_area(screen_copy.copy);
        release_copy();
    } else {
        ui::clear_screen();
    }
    ui::show_pointer();
}

}  // namespace files
