// Screen copies: one image of the whole screen at a time, held in the
// program's heap so that it counts against the free-memory budget.
#include "files/screen_copy.h"

#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace files {

ScreenCopyState screen_copy;

namespace {

// A copy needs 100 bytes to spare beyond its own size, as every pop-up does.
constexpr std::int64_t HEAP_MARGIN = 100;

void release_copy() {
    platform::heap_free(screen_copy.screen_copy);
    screen_copy.screen_copy = nullptr;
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
    platform::graphresult();  // forget any earlier failure
    const std::size_t size = platform::imagesize(0, 0, platform::getmaxx(), platform::getmaxy());
    const bool fits = size > 0 && platform::graphresult() == platform::grOk &&
                      platform::largest_free_block() > static_cast<std::int64_t>(size) + HEAP_MARGIN;
    screen_copy.screen_copy_size = size;
    if (fits) screen_copy.screen_copy = platform::heap_alloc(size);
    if (screen_copy.screen_copy != nullptr) {
        platform::getimage(0, 0, platform::getmaxx(), platform::getmaxy(), screen_copy.screen_copy);
        screen_copy.screen_saved = true;
    }
    ui::show_pointer();
}

void restore_screen() {
    ui::hide_pointer();
    ui::full_viewport();
    ui::screen.menu_redraw_needed = !screen_copy.screen_saved;
    if (screen_copy.screen_saved) {
        platform::putimage(0, 0, screen_copy.screen_copy, platform::COPY_PUT);
        release_copy();
    } else {
        ui::clear_screen();
    }
    ui::show_pointer();
}

}  // namespace files
