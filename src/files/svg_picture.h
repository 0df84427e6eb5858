// The picture device's shapes as an SVG document of our own writing: one
// <path> for each line, polygon or run of pixels of one colour, <circle> for
// circles, and every text as a <text> element in a plain monospaced font.
#pragma once

#include <string>

#include "platform/cairo_picture.h"
#include "platform/picture_device.h"

namespace files {

// A number with at most two decimals and no trailing zeros, as both the SVG
// and the PDF writer give coordinates.
void append_number(std::string& out, double v);

// The whole document, in the order the shapes were drawn.
std::string svg_document(const platform::PictureRecording& picture, const platform::PictureInk& ink);

}  // namespace files
