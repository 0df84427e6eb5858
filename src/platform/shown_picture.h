// The picture a window shows: the visual page through the palette with the
// pointer drawn over it, made the same way by every backend with a window.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Fills pixels (width x height of the mode, 0xRRGGBB) with the visual page
// and, when the pointer is shown, its screen mask ANDed and its cursor mask
// XORed in, as the mouse driver draws it.
void compose_shown_picture(std::vector<std::uint32_t>& pixels, int width, int height);

// The same for rows first_row..end_row - 1 alone, in pixels already of the
// mode's size; the other rows are left as they are.
void compose_shown_rows(std::vector<std::uint32_t>& pixels, int width, int height, int first_row, int end_row);

}  // namespace platform
