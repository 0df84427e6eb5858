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

// Moves rectangles of pixels between the active page, which holds one byte per pixel, and packed
// blocks. Callers size a buffer with imagesize, fill it with getimage and draw it with putimage,
// which takes the dimensions from the block's header. The bit depth is not stored, so a block only
// reads back correctly in a mode with the same bits per pixel. Rows that need no clipping or
// combining go straight between page and block; others pass through a one-row buffer.
constexpr std::size_t HEADER_BYTES = 4;

// Adding 7 before dividing rounds up to a whole byte: 5 pixels at 2 bits are 10 bits, and 17 / 8
// gives 2 bytes.
std::size_t row_bytes(long long width) {
    return static_cast<std::size_t>((width * graphics_state().bits_per_pixel + 7) / 8);
}

// Packs one row of colour numbers into the block's row format.
template <int BPP>
void pack_row_at(const std::uint8_t* pixels, int width, std::uint8_t* out) {
    constexpr int PER_BYTE = 8 / BPP;
    constexpr unsigned MASK = (1u << BPP) - 1;
    const int full = width / PER_BYTE;
    for (int i = 0; i < full; ++i, pixels += PER_BYTE) {
        unsigned byte = 0;
        // The first pixel is shifted furthest up: at 2 bits, colours 1, 2, 3, 0 become 01101100,
        // or 0x6C. The mask keeps a larger colour number from spilling into its neighbours.
        for (int k = 0; k < PER_BYTE; ++k) byte = (byte << BPP) | (pixels[k] & MASK);
        out[i] = static_cast<std::uint8_t>(byte);
    }
    if (int rest = width - full * PER_BYTE) {
        unsigned byte = 0;
        // Missing pixels are packed as 0, which keeps the last ones at the top of the byte and
        // avoids reading beyond the row.
        for (int k = 0; k < PER_BYTE; ++k) byte = (byte << BPP) | (k < rest ? pixels[k] & MASK : 0u);
        out[full] = static_cast<std::uint8_t>(byte);
    }
}

// Unpacks one row of a block into colour numbers.
template <int BPP>
void unpack_row_at(const std::uint8_t* in, int width, std::uint8_t* pixels) {
    constexpr int PER_BYTE = 8 / BPP;
    constexpr unsigned MASK = (1u << BPP) - 1;
    const int full = width / PER_BYTE;
    for (int i = 0; i < full; ++i, pixels += PER_BYTE)
        for (int k = 0; k < PER_BYTE; ++k) pixels[k] = static_cast<std::uint8_t>((in[i] >> (8 - BPP * (k + 1))) & MASK);
    // The last, partly used byte is read only when pixels are left over, so a row that ends on a
    // byte boundary never touches the byte after it.
    for (int k = 0; k < width - full * PER_BYTE; ++k)
        pixels[k] = static_cast<std::uint8_t>((in[full] >> (8 - BPP * (k + 1))) & MASK);
}

void pack_row(const std::uint8_t* pixels, int width, std::uint8_t* out) {
    switch (graphics.bits_per_pixel) {
    case 1: pack_row_at<1>(pixels, width, out); break;
    case 2: pack_row_at<2>(pixels, width, out); break;
    default: pack_row_at<4>(pixels, width, out); break;
    }
}

void unpack_row(const std::uint8_t* in, int width, std::uint8_t* pixels) {
    switch (graphics.bits_per_pixel) {
    case 1: unpack_row_at<1>(in, width, pixels); break;
    case 2: unpack_row_at<2>(in, width, pixels); break;
    default: unpack_row_at<4>(in, width, pixels); break;
    }
}

// Copies row sy of the screen from column sx for width pixels; pixels off the screen read as 0.
void read_screen_row(long long sx, long long sy, int width, std::uint8_t* out) {
    const GraphicsState& g = graphics_state();
    std::fill(out, out + width, 0);
    if (sy < 0 || sy >= g.height) return;
    // A row starting at column -2 and 5 wide gives from 0 and to 2, so three pixels land at out +
    // 2 and the first two stay 0.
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
    // Inverting a byte also sets the bits above the colour range; the mask drops them, so with a
    // highest colour of 15, 5 becomes 10.
    case NOT_PUT: for (long long i = 0; i < n; ++i) dst[i] = static_cast<std::uint8_t>(~src[i] & mask); break;
    default: std::memcpy(dst, src, static_cast<std::size_t>(n)); break;
    }
}

int header_value(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

// Corners may come in either order and both are included. On failure it sets the graphics result
// to grError and returns 0.
std::size_t imagesize(int x1, int y1, int x2, int y2) {
    const GraphicsState& g = graphics_state();
    // Widened before subtracting, since the distance between two ints may not fit an int.
    long long w = (x2 > x1 ? static_cast<long long>(x2) - x1 : static_cast<long long>(x1) - x2) + 1;
    long long h = (y2 > y1 ? static_cast<long long>(y2) - y1 : static_cast<long long>(y1) - y2) + 1;
    std::size_t size = HEADER_BYTES + static_cast<std::size_t>(h) * row_bytes(w);
    // The header holds width - 1 and height - 1 in 16 bits, hence at most 65536 each way. An
    // image_limit of 0 means no further limit.
    if (w > 65536 || h > 65536 || (g.image_limit != 0 && size > g.image_limit)) {
        graphics_state().result = grError;
        return 0;
    }
    return size;
}

// The bitmap needs room for the header and every padded row, as imagesize counts them. Coordinates
// are relative to the viewport, but the clip is not applied: what lies outside it is still read
// from the screen.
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
    const long long sx = static_cast<long long>(x1) + g.view.left;
    // When every column is on the screen, rows can be packed directly from the page; otherwise
    // read_screen_row supplies zeros for the missing pixels.
    const bool columns_on_screen = sx >= 0 && sx + w <= g.width;
    for (int r = 0; r < h; ++r) {
        long long sy = static_cast<long long>(y1) + r + g.view.top;
        if (g.open && columns_on_screen && sy >= 0 && sy < g.height) {
            pack_row(active_pixels() + sy * g.width + sx, w, out + r * stride);
            continue;
        }
        if (g.open) read_screen_row(sx, sy, w, row.data());
        else std::fill(row.begin(), row.end(), 0);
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
        std::uint8_t* dst = active_pixels() + py * g.width + from;
        // unpack_row writes all w pixels from the block's left edge, so unpacking onto the page is
        // only possible when no column is clipped and nothing is combined.
        if (op == COPY_PUT && from == sx && to == sx + w - 1) {
            unpack_row(in + r * stride, w, dst);
            continue;
        }
        unpack_row(in + r * stride, w, row.data());
        // Skips the pixels clipped on the left: with sx at -3 and the clip starting at 0, drawing
        // begins with the row's fourth pixel.
        combine(dst, row.data() + (from - sx), to - from + 1, op);
    }
    visual_touched();
}

std::size_t image_block_size(const void* bitmap) {
    const auto* in = static_cast<const std::uint8_t*>(bitmap);
    return HEADER_BYTES + static_cast<std::size_t>(header_value(in + 2) + 1) * row_bytes(header_value(in) + 1);
}

}  // namespace platform
