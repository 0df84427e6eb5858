// The 8x8 screen font of the PC character set (code page 437): the glyphs the
// graphics text and the console draw. Characters without a glyph are blank.
#pragma once

#include <cstdint>

namespace platform {

// The eight rows of a character's glyph, top first; the most significant bit
// is the leftmost pixel.
const std::uint8_t* glyph_rows(unsigned char c);

}  // namespace platform
