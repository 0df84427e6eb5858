// The window's copy of the shown picture: which rows of the visual page and
// the pointer changed since the window last showed them, and those rows alone
// scaled into the window's pixels, so a picture that changed a little costs
// little to show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// A rectangle of window pixels.
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's pixels as the host hands them out: 2, 3 or 4 bytes a pixel,
// each colour channel of 8 bits shifted right by its loss, then left by its
// shift; alpha_mask is set in every pixel written.
struct WindowPixels {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0, height = 0;
    int bytes_per_pixel = 4;
    int red_shift = 16, green_shift = 8, blue_shift = 0;
    int red_loss = 0, green_loss = 0, blue_loss = 0;
    std::uint32_t alpha_mask = 0;
};

// What the window last showed, at the mode's size.
struct WindowPicture {
    int width = 0, height = 0;                  // the mode, 0 before the first picture
    std::vector<std::uint8_t> page;             // colour numbers as last shown
    std::array<std::uint32_t, 16> palette{};    // as last shown
    std::vector<std::uint32_t> row;             // scratch: one row with the pointer, 0xRRGGBB
    std::uint64_t cursor_generation = ~0ULL;
    int pointer_first = 0, pointer_end = 0;     // rows the pointer covered, empty when hidden
    WindowRect picture;                         // where the picture stands in the window
    std::vector<int> column_source;             // for each picture column, the mode's column
    bool whole = true;                          // the next update redraws the whole window
    std::vector<std::uint8_t> row_changed;      // scratch: rows of the mode to show again
};

// The next update redraws the whole window (it was exposed, resized or made anew).
void window_picture_forget(WindowPicture& shown);

// Brings the window's pixels up to date with the visual page and the
// pointer, with the picture at picture (in window pixels) and black around
// it; returns the rectangles of the window that changed, none when nothing did.
std::vector<WindowRect> window_picture_update(WindowPicture& shown, const WindowPixels& window,
                                              const WindowRect& picture);

// The colour (0xRRGGBB) of a window pixel.
std::uint32_t window_pixel_rgb(const WindowPixels& window, int x, int y);

}  // namespace platform
