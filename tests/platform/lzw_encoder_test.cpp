// The LZW encoder against giflib's own encoder, byte for byte, over pictures
// that reach every path: long stretches of one colour, noise that fills the
// table and clears it again and again, stripes, a stretch that goes on into
// the next row, short stretches that fill the table mid-stretch, and the
// smallest rectangles.
#include "platform/lzw_encoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Picture {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> pixels;
};

int append_bytes(GifFileType* file, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// giflib's image data of the rectangle: what follows the image descriptor
// in a file of one image with a 16-colour screen, up to the trailer.
std::vector<std::uint8_t> giflib_image_data(const platform::PixelRect& rect) {
    std::vector<std::uint8_t> file_bytes;
    int code = 0;
    GifFileType* file = EGifOpen(&file_bytes, append_bytes, &code);
    EXPECT_NE(file, nullptr);
    GifColorType colours[16] = {};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    EXPECT_EQ(EGifPutScreenDesc(file, rect.width, rect.height, 4, 0, map), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(file, 0, 0, rect.width, rect.height, false, nullptr), GIF_OK);
    std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width));
    for (int y = 0; y < rect.height; ++y) {
        const std::uint8_t* row = rect.first + static_cast<std::size_t>(y) * rect.stride;
        line.assign(row, row + rect.width);
        EXPECT_EQ(EGifPutLine(file, line.data(), rect.width), GIF_OK);
    }
    EGifCloseFile(file, &code);
    GifFreeMapObject(map);
    const std::size_t header = 6 + 7 + 16 * 3 + 10;  // signature, screen, colours, image descriptor
    return std::vector<std::uint8_t>(file_bytes.begin() + header, file_bytes.end() - 1);
}

std::vector<Picture> pictures() {
    std::mt19937 random(24);
    std::vector<Picture> list;
    auto add = [&](const char* name, int w, int h, auto colour_at) {
        Picture p{name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.pixels[static_cast<std::size_t>(y) * w + x] = colour_at(x, y);
        list.push_back(std::move(p));
    };
    add("one pixel", 1, 1, [](int, int) { return std::uint8_t{7}; });
    add("one row", 17, 1, [](int x, int) { return static_cast<std::uint8_t>(x % 3); });
    add("one colour, a whole screen", 640, 480, [](int, int) { return std::uint8_t{0}; });
    add("noise", 300, 200, [&](int, int) { return static_cast<std::uint8_t>(random() % 16); });
    add("two-colour noise", 640, 100, [&](int, int) { return static_cast<std::uint8_t>(random() % 2); });
    add("stripes", 640, 60, [](int x, int y) { return static_cast<std::uint8_t>((x / 7 + y / 3) % 16); });
    add("high bits ignored", 40, 30, [](int x, int y) { return static_cast<std::uint8_t>(0xA0 + (x * y) % 16); });
    // Stretches of random colours and lengths, lines crossing a background.
    std::vector<std::uint8_t> stretches(640 * 480);
    for (std::size_t i = 0; i < stretches.size();) {
        const std::size_t length = 1 + random() % (random() % 4 == 0 ? 900 : 12);
        const auto colour = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 16 : 0);
        for (std::size_t k = 0; k < length && i < stretches.size(); ++k) stretches[i++] = colour;
    }
    list.push_back({"stretches across rows", 640, 480, stretches});
    // Short stretches of every colour: the table fills and starts again
    // many times, often in the middle of a stretch.
    std::vector<std::uint8_t> short_stretches(640 * 480);
    for (std::size_t i = 0; i < short_stretches.size();) {
        const std::size_t length = 1 + random() % 40;
        const auto colour = static_cast<std::uint8_t>(random() % 16);
        for (std::size_t k = 0; k < length && i < short_stretches.size(); ++k) short_stretches[i++] = colour;
    }
    list.push_back({"short stretches of every colour", 640, 480, short_stretches});
    return list;
}

// The picture two pixels a byte, the first in the low four bits.
std::vector<std::uint8_t> packed(const Picture& p) {
    const std::size_t stride = (static_cast<std::size_t>(p.width) + 1) / 2;
    std::vector<std::uint8_t> bytes(stride * p.height, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            bytes[y * stride + x / 2] |= static_cast<std::uint8_t>((p.pixels[y * p.width + x] & 15) << (4 * (x % 2)));
    return bytes;
}

// Each picture whole and a rectangle inside it that starts at an odd
// pixel, a byte a pixel and two pixels a byte.
TEST(LzwEncoder, GivesTheBytesOfGiflibsEncoder) {
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.name);
        const platform::PixelRect whole{p.pixels.data(), static_cast<std::size_t>(p.width), p.width, p.height};
        const std::vector<std::uint8_t> expected = giflib_image_data(whole);
        std::vector<std::uint8_t> ours;
        platform::lzw_encode_gif(whole, ours);
        EXPECT_TRUE(ours == expected) << ours.size() << " bytes";
        const std::vector<std::uint8_t> two_a_byte = packed(p);
        const std::size_t stride = (static_cast<std::size_t>(p.width) + 1) / 2;
        ours.clear();
        platform::lzw_encode_gif(platform::PackedRect{two_a_byte.data(), stride, 0, p.width, p.height}, ours);
        EXPECT_TRUE(ours == expected) << "two pixels a byte";
        if (p.width < 4 || p.height < 4) continue;
        // A rectangle inside the picture reads its rows at the picture's stride.
        const platform::PixelRect inner{p.pixels.data() + p.width + 1, static_cast<std::size_t>(p.width), p.width - 3,
                                        p.height - 2};
        const std::vector<std::uint8_t> expected_inner = giflib_image_data(inner);
        ours.clear();
        platform::lzw_encode_gif(inner, ours);
        EXPECT_TRUE(ours == expected_inner) << "inner rectangle";
        ours.clear();
        platform::lzw_encode_gif(platform::PackedRect{two_a_byte.data() + stride, stride, 1, p.width - 3, p.height - 2},
                                 ours);
        EXPECT_TRUE(ours == expected_inner) << "inner rectangle, two pixels a byte";
    }
}

// Sub-blocks hold at most 255 bytes, each led by its length, and an empty
// block ends the data.
TEST(LzwEncoder, PacksTheCodesInSubBlocks) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(200 * 100);
    for (std::uint8_t& c : noise) c = static_cast<std::uint8_t>(random() % 16);
    std::vector<std::uint8_t> out;
    platform::lzw_encode_gif(platform::PixelRect{noise.data(), 200, 200, 100}, out);
    ASSERT_GT(out.size(), 1000u);
    EXPECT_EQ(out[0], 4) << "the minimum code size";
    std::size_t at = 1, blocks = 0;
    while (at < out.size() && out[at] != 0) {
        ++blocks;
        at += 1 + out[at];
    }
    EXPECT_EQ(at, out.size() - 1) << "the empty block is the last byte";
    EXPECT_EQ(blocks, (out.size() - 2 + 255) / 256) << "every block but the last is full";
}

}  // namespace
