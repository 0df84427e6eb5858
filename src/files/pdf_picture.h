// The picture device's shapes as a one-page PDF of our own writing: the
// page is the picture in points, every line, polygon and run of pixels one
// path painted in the order drawn, and every text real text in DejaVu Sans
// Mono, embedded when the machine has the font.
#pragma once

#include <string>

#include "platform/cairo_picture.h"
#include "platform/picture_device.h"

namespace files {

// Where the font is read from (Debian's fonts-dejavu-core).
inline constexpr const char* PDF_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The whole file.
std::string pdf_document(const platform::PictureRecording& picture, const platform::PictureInk& ink);

}  // namespace files
