// The picture device's shapes as an SVG document of our own writing: one
// <path> for each line or polygon, <circle> and <rect> for circles and
// dots, and every text as a <text> element in a plain monospaced font.
#pragma once

#include <string>

#include "platform/cairo_picture.h"
#include "platform/picture_device.h"

namespace files {

// The whole document, in the order the shapes were drawn.
std::string svg_document(const platform::PictureRecording& picture, const platform::PictureInk& ink);

}  // namespace files
