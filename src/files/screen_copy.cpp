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
    // The whole screen put back is the screen as it was, menu bar and all.
    if (ui::restore_or_clear(screen_copy.copy)) ui::take_screen_changed();
    screen_copy.screen_saved = false;
    ui::show_pointer();
}

}  // namespace files
