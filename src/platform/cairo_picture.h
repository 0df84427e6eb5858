// Pictures from the picture device's shapes through cairo: an antialiased
// PNG of width x height pixels, its texts in a plain monospaced font; and
// what the PNG, SVG and PDF writers share (inks, text metrics, dashes).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/picture_device.h"

namespace platform {

// The colour each colour number is drawn in, 0xRRGGBB; colour 0 is the background.
using PictureInk = std::array<std::uint32_t, 16>;

// The font family texts are set in.
inline constexpr const char* PICTURE_FONT = "DejaVu Sans Mono";
// A text's font size and baseline as parts of its box's height (the box of
// the screen's 8x8 glyphs): the letters fill the box as the screen's do.
inline constexpr double TEXT_SIZE_OF_BOX = 1.25;
inline constexpr double TEXT_BASELINE_OF_BOX = 0.875;

// The dash lengths of a line style in pixels of the screen's layout, on
// then off, as the style's bit pattern runs; an empty list for solid lines.
struct DashPattern {
    int count = 0;
    double lengths[4] = {};
};
DashPattern dash_pattern(int line_style);

// Writes the recording into the open file; false with the reason in error.
bool write_cairo_png(DosFile& file, const PictureRecording& picture, const PictureInk& ink, std::string& error);

}  // namespace platform
