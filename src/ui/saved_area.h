// The screen under a box, a panel or the menu bar, kept in a heap block while
// it is covered and put back when it closes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

// Bytes the largest free block must hold beyond an image before the image is
// taken, so that a saved area never leaves the heap empty.
inline constexpr std::int64_t SAVE_MARGIN = 100;

struct SavedArea {
    int left = 0, top = 0;
    void* image = nullptr;  // null when the area could not be kept
    std::size_t size = 0;
};

// Takes the rectangle of the active page when its image size is valid and the
// heap holds it with SAVE_MARGIN to spare; otherwise the result holds no
// image (an image too large for one block counts as no memory).
SavedArea save_area(int left, int top, int right, int bottom);

// Puts a kept area back where it was and releases it; false when none was kept.
bool restore_area(SavedArea& area);

// Puts a kept area back and releases it; when none was kept, clears the
// screen instead and reports that the screen changed. False in that case.
bool restore_or_clear(SavedArea& area);

// Releases a kept area without drawing it.
void release_area(SavedArea& area);

}  // namespace ui
