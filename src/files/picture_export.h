// Pictures drawn through the picture device: PNG at any size, SVG and PDF,
// on the screen's background or on paper (white, with the colours that would
// not show on white drawn darker).
#pragma once

#include <string>

#include "platform/cairo_picture.h"
#include "platform/picture_device.h"

namespace files {

enum class PictureFormat { Png, Svg, Pdf };

inline constexpr int MIN_PICTURE_WIDTH = 320, MIN_PICTURE_HEIGHT = 200;
inline constexpr int MAX_PICTURE_SIDE = 8192;
inline constexpr int DEFAULT_PICTURE_WIDTH = 640, DEFAULT_PICTURE_HEIGHT = 480;

struct PictureOptions {
    PictureFormat format = PictureFormat::Png;
    int width = DEFAULT_PICTURE_WIDTH, height = DEFAULT_PICTURE_HEIGHT;  // pixels, or points and SVG units
    bool paper = false;
    float line_width = 1;  // a thin line, in pixels (units)
};

// The format a file name asks for by its extension (any case): .svg, .pdf,
// else PNG.
PictureFormat picture_format_of(const std::string& name);

// The colour each colour number is drawn in: the mode's palette, or on
// paper white for colour 0 and white, light grey, yellow, light cyan and
// light green darkened.
platform::PictureInk picture_ink(const std::array<std::uint32_t, 16>& palette, bool paper);

// Drawing from now on goes to the picture device at the options' size (a
// finer grid for SVG and PDF). Graphics must be open.
void begin_picture(const PictureOptions& options);

// Ends the picture, dropping what was drawn.
void cancel_picture();

// Ends the picture and writes what was drawn into the open file in the
// options' format; false with the reason in error.
bool end_picture(platform::DosFile& file, const PictureOptions& options, std::string& error);

}  // namespace files
