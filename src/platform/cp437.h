// Code page 437, the character set of the screen font, as Unicode: what a
// text drawn in the font is when it is written out as text (SVG, PDF).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point of the character the font shows for byte c (0 as a blank).
std::uint16_t cp437_code_point(unsigned char c);

// The bytes as UTF-8, each byte the character the font shows for it (0 as a blank).
std::string cp437_to_utf8(const std::string& text);

}  // namespace platform
