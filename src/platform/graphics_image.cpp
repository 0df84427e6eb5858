// Image blocks: imagesize, getimage and putimage. A block is a 4-byte
// header (width - 1 and height - 1, 16-bit little-endian) followed by the
// rows from the top, packed at the mode's bits per pixel with the leftmost
// pixel in the most significant bits, each row padded to a whole byte.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics_state.h"

namespace platform {

namespace {

constexpr std::size_t HEADER_BYTES = 4;

std::size_t row_bytes(long long width) {
    return static_cast<std::size_t>((width * graphics_state().bits_per_pixel + 7) / 8);
}

// Packs one row of colour numbers into the block's row format.
void pack_row(const std::uint8_t* pixels, int width, std::uint8_t* out) {
    const int bpp = graphics_state().bits_per_pixel;
    const int per_byte = 8 / bpp;
    for (int x = 0; x < width; x += per_byte) {
        unsigned byte = 0;
        for (int k = 0; k < per_byte; ++k) byte = (byte << bpp) | (x + k < width ? pixels[x + k] : 0u);
        *out++ = static_cast<std::uint8_t>(byte);
    }
}

// Unpacks one row of a block into colour numbers.
void unpack_row(const std::uint8_t* in, int width, std::uint8_t* pixels) {
    const int bpp = graphics_state().bits_per_pixel;
    const int per_byte = 8 / bpp;
    const unsigned mask = (1u << bpp) - 1;
    for (int x = 0; x < width; x += per_byte) {
        unsigned byte = *in++;
        for (int k = 0; k < per_byte && x + k < width; ++k)
            pixels[x + k] = static_cast<std::uint8_t>((byte >> (8 - bpp * (k + 1))) & mask);
    }
}

// Copies row sy of the screen from column sx for width pixels; pixels off the screen read as 0.
void read_screen_row(long long sx, long long sy, int width, std::uint8_t* out) {
    const GraphicsState& g = graphics_state();
    std::fill(out, out + width, 0);
    if (sy < 0 || sy >= g.height) return;
    long long from = std::max(0LL, sx), to = std::min<long long>(g.width - 1, sx + width - 1);
    if (from > to) return;
    const std::uint8_t* row = active_pixels() + sy * g.width;
    std::memcpy(out + (from - sx), row + from, static_cast<std::size_t>(to - from + 1));
}

void combine(std::uint8_t* dst, const std::uint8_t* src, long long n, int op) {
    const std::uint8_t mask = static_cast<std::uint8_t>(graphics_state().max_colour);
    switch (op) {
    case XOR_PUT: for (long long i = 0; i < n; ++i) dst[i] ^= src[i]; break;
    case OR_PUT: for (long long i = 0; i < n; ++i) dst[i] |= src[i]; break;
    case AND_PUT: for (long long i = 0; i < n; ++i) dst[i] &= src[i]; break;
    case NOT_PUT: for (long long i = 0; i < n; ++i) dst[i] = static_cast<std::uint8_t>(~src[i] & mask); break;
    default: std::memcpy(dst, src, static_cast<std::size_t>(n)); break;
    }
}

int header_value(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

std::size_t imagesize(int x1, int y1, int x2, int y2) {
    const GraphicsState& g = graphics_state();
    long long w = (x2 > x1 ? static_cast<long long>(x2) - x1 : static_cast<long long>(x1) - x2) + 1;
    long long h = (y2 > y1 ? static_cast<long long>(y2) - y1 : static_cast<long long>(y1) - y2) + 1;
    std::size_t size = HEADER_BYTES + static_cast<std::size_t>(h) * row_bytes(w);
    if (w > 65536 || h > 65536 || (g.image_limit != 0 && size > g.image_limit)) {
        graphics_state().result = grError;
        return 0;
    }
    return size;
}

void getimage(int x1, int y1, int x2, int y2, void* bitmap) {
    const GraphicsState& g = graphics_state();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int w = x2 - x1 + 1, h = y2 - y1 + 1;
    auto* out = static_cast<std::uint8_t*>(bitmap);
    out[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
    out[1] = static_cast<std::uint8_t>((w - 1) >> 8);
    out[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
    out[3] = static_cast<std::uint8_t>((h - 1) >> 8);
    out += HEADER_BYTES;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    std::size_t stride = row_bytes(w);
    for (int r = 0; r < h; ++r) {
        if (g.open) read_screen_row(static_cast<long long>(x1) + g.view.left, static_cast<long long>(y1) + r + g.view.top, w, row.data());
        pack_row(row.data(), w, out + r * stride);
    }
}

void putimage(int x, int y, const void* bitmap, int op) {
    const GraphicsState& g = graphics_state();
    if (!g.open) return;
    const auto* in = static_cast<const std::uint8_t*>(bitmap);
    int w = header_value(in) + 1, h = header_value(in + 2) + 1;
    std::size_t stride = row_bytes(w);
    in += HEADER_BYTES;
    ClipRect clip = clip_rect();
    long long sx = static_cast<long long>(x) + g.view.left, sy = static_cast<long long>(y) + g.view.top;
    long long from = std::max<long long>(sx, clip.left), to = std::min<long long>(sx + w - 1, clip.right);
    if (from > to) return;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    for (int r = 0; r < h; ++r) {
        long long py = sy + r;
        if (py < clip.top || py > clip.bottom) continue;
        unpack_row(in + r * stride, w, row.data());
        combine(active_pixels() + py * g.width + from, row.data() + (from - sx), to - from + 1, op);
    }
    visual_touched();
}

std::size_t image_block_size(const void* bitmap) {
    const auto* in = static_cast<const std::uint8_t*>(bitmap);
    return HEADER_BYTES + static_cast<std::size_t>(header_value(in + 2) + 1) * row_bytes(header_value(in) + 1);
}

}  // namespace platform
