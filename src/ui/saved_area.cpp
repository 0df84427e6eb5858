// Saved screen areas: one rule for when an image is taken, used by every box,
// panel and bar that covers the picture.
#include "ui/saved_area.h"

#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace ui {

SavedArea save_area(int left, int top, int right, int bottom) {
    SavedArea area;
    area.left = left < right ? left : right;
    area.top = top < bottom ? top : bottom;
    platform::graphresult();  // forget any earlier failure
    const std::size_t size = platform::imagesize(left, top, right, bottom);
    const bool valid = platform::graphresult() == platform::grOk && size > 0;
    if (!valid) return area;
    if (platform::largest_free_block() <= static_cast<std::int64_t>(size) + SAVE_MARGIN) return area;
    area.image = platform::heap_alloc(size);
    if (area.image == nullptr) return area;
    area.size = size;
    platform::getimage(left, top, right, bottom, area.image);
    return area;
}

bool restore_area(SavedArea& area) {
    if (area.image == nullptr) return false;
    platform::putimage(area.left, area.top, area.image, platform::COPY_PUT);
    release_area(area);
    return true;
}

bool restore_or_clear(SavedArea& area) {
    if (restore_area(area)) return true;
    report_screen_changed();
    clear_screen();
    return false;
}

void release_area(SavedArea& area) {
    platform::heap_free(area.image);
    area = SavedArea{};
}

}  // namespace ui
