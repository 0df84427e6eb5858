// The tests' own reading of animation files and of image blocks, written
// from the byte layout alone, so that the recorder is checked against
// something other than its own reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/framebuffer.h"

namespace anm_test {

struct Chunk {
    int left = 0, top = 0, right = 0, bottom = 0, display_class = 0, continued = 0;
    std::vector<std::uint8_t> image;
};

using Frame = std::vector<Chunk>;

inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Image bytes of a rectangle: 4 bytes of header, then rows padded to a byte.
inline std::size_t block_bytes(int left, int top, int right, int bottom, int bits_per_pixel) {
    const std::size_t row = (static_cast<std::size_t>(right - left + 1) * bits_per_pixel + 7) / 8;
    return 4 + row * static_cast<std::size_t>(bottom - top + 1);
}

// The frames of a file; ok is false when the bytes do not end on a whole frame.
inline std::vector<Frame> read_frames(const std::vector<std::uint8_t>& b, int bits_per_pixel, bool& ok) {
    auto word = [&](std::size_t at) { return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)); };
    std::vector<Frame> frames;
    Frame frame;
    std::size_t at = 0;
    ok = true;
    while (at + 10 <= b.size()) {
        Chunk c{word(at), word(at + 2), word(at + 4), word(at + 6), b[at + 8], b[at + 9], {}};
        at += 10;
        const std::size_t n = block_bytes(c.left, c.top, c.right, c.bottom, bits_per_pixel);
        if (at + n > b.size()) break;
        c.image.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        at += n;
        frame.push_back(c);
        if (c.continued == 0) {
            frames.push_back(frame);
            frame.clear();
        }
    }
    ok = at == b.size() && frame.empty();
    return frames;
}

// The image block of a rectangle of a page, packed with the leftmost pixel
// in the high bits.
inline std::vector<std::uint8_t> pack(const std::vector<std::uint8_t>& page, int width, int left, int top, int right,
                                      int bottom, int bits_per_pixel) {
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>((right - left) & 0xFF),
                                     static_cast<std::uint8_t>((right - left) >> 8),
                                     static_cast<std::uint8_t>((bottom - top) & 0xFF),
                                     static_cast<std::uint8_t>((bottom - top) >> 8)};
    const int per_byte = 8 / bits_per_pixel;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; x += per_byte) {
            unsigned byte = 0;
            for (int k = 0; k < per_byte; ++k) {
                const unsigned c = x + k <= right ? page[static_cast<std::size_t>(y) * width + x + k] : 0u;
                byte = (byte << bits_per_pixel) | (c & ((1u << bits_per_pixel) - 1));
            }
            out.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return out;
}

// The colour numbers of an image block of a whole 4-bit screen.
inline std::vector<std::uint8_t> unpack_screen(const std::vector<std::uint8_t>& image, int width, int height) {
    std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * height);
    const std::size_t row = static_cast<std::size_t>(width + 1) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t byte = image[4 + y * row + x / 2];
            page[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 15);
        }
    return page;
}

}  // namespace anm_test
