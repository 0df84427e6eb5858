// Animated GIFs written frame by frame read back as the same pictures: a
// change in one corner, a frame like the one before, a new palette, and a
// file that cannot be made.
#include "platform/gif_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/real.h"

namespace {

namespace fs = std::filesystem;

constexpr int W = 7, H = 5;

platform::Palette16 grey_palette() {
    platform::Palette16 p{};
    for (int i = 0; i < 16; ++i) p[i] = 0x111111u * static_cast<std::uint32_t>(i);
    return p;
}

std::vector<std::uint32_t> as_rgb(const std::vector<std::uint8_t>& pixels, const platform::Palette16& palette) {
    std::vector<std::uint32_t> rgb;
    for (std::uint8_t c : pixels) rgb.push_back(palette[c]);
    return rgb;
}

TEST(GifFile, FramesReadBackAsWrittenWhateverChangedBetweenThem) {
    const platform::Palette16 grey = grey_palette();
    platform::Palette16 red = grey;
    red[3] = 0xff0000;
    std::vector<std::uint8_t> first(W * H);
    for (int i = 0; i < W * H; ++i) first[i] = static_cast<std::uint8_t>(i % 16);
    std::vector<std::uint8_t> corner = first;
    corner[W * H - 1] = 15;
    corner[W * (H - 1) - 2] = 0;
    struct Frame {
        std::vector<std::uint8_t> pixels;
        platform::Palette16 palette;
        int delay_cs;
    };
    const std::vector<Frame> frames = {
        {first, grey, 3}, {corner, grey, 3}, {corner, grey, 7}, {corner, red, 3}, {first, red, 3}, {first, grey, 1}};

    const fs::path file = fs::path(LAYERPLOT_BINARY_DIR) / (std::string("gif_file_") + (REAL_IS_48 ? "48" : "87") + ".gif");
    platform::GifOutput gif;
    std::string error;
    platform::DosFile out;
    ASSERT_TRUE(platform::file_open(out, file.string(), platform::FileMode::create, 1));
    ASSERT_TRUE(platform::gif_create(gif, out, W, H, error)) << error;
    for (const Frame& f : frames) ASSERT_TRUE(platform::gif_add_frame(gif, f.pixels, f.palette, f.delay_cs, error)) << error;
    ASSERT_TRUE(platform::gif_close(gif, error)) << error;
    ASSERT_TRUE(platform::file_close(out));

    int w = 0, h = 0;
    std::vector<std::vector<std::uint32_t>> read;
    std::vector<int> delays;
    ASSERT_TRUE(platform::read_gif_frames(file.string(), w, h, read, delays, error)) << error;
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    ASSERT_EQ(read.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(read[i], as_rgb(frames[i].pixels, frames[i].palette)) << "frame " << i;
        EXPECT_EQ(delays[i], frames[i].delay_cs) << "frame " << i;
    }
    fs::remove(file);

    platform::DosFile closed;
    EXPECT_FALSE(platform::gif_create(gif, closed, W, H, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(platform::gif_close(gif, error)) << "closing a GIF that never opened is harmless";
}

}  // namespace
