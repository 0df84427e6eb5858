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

// The same for screen row y alone, into row (width pixels).
void compose_shown_row(std::uint32_t* row, int width, int y);

}  // namespace platform
