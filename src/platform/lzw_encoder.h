// The LZW encoder of GIF image data for pixels of four bits: codes of 5 to
// 12 bits, found in a direct table (16 successors of every code) rather
// than a hash, packed into the file's sub-blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A rectangle of colour numbers inside a picture of stride bytes a row;
// only the low four bits of each byte count.
struct PixelRect {
    const std::uint8_t* first = nullptr;  // the top left pixel
    std::size_t stride = 0;
    int width = 0, height = 0;
};

// A rectangle inside a picture of two pixels a byte (the first in the low
// four bits), stride bytes a row; its rows begin at pixel `left` of the
// bytes from first on.
struct PackedRect {
    const std::uint8_t* first = nullptr;  // the top row's first byte
    std::size_t stride = 0;
    int left = 0;
    int width = 0, height = 0;
};

// Appends the image data of one GIF image of rect to out: the minimum code
// size (4), the codes in sub-blocks of at most 255 bytes, and the empty
// block that ends them. The codes are the ones the common greedy encoder
// gives (a clear code first and whenever the table is full), so the bytes
// are those of other writers that work so.
void lzw_encode_gif(const PixelRect& rect, std::vector<std::uint8_t>& out);
void lzw_encode_gif(const PackedRect& rect, std::vector<std::uint8_t>& out);

}  // namespace platform
