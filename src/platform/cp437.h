// Code page 437, the character set of the screen font, as Unicode: what a
// text drawn in the font is when it is written out as text (SVG, PDF).
#pragma once

#include <string>

namespace platform {

// The bytes as UTF-8, each byte the character the font shows for it (0 as a blank).
std::string cp437_to_utf8(const std::string& text);

}  // namespace platform
