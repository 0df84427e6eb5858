// Animated GIFs written frame by frame read back as the same pictures: a
// change in one corner, a frame like the one before, a new palette, and a
// file that cannot be made; the workers write what one thread writes, and
// a write that fails is told whoever encoded the frame.
#include "platform/gif_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/real.h"

namespace {

namespace fs = std::filesystem;

// The 35 pixels are enough for the first test, which numbers them i % 16, to use every palette
// entry at least twice.
constexpr int W = 7, H = 5;

// Entry i repeats the digit i six times, so 10 is 0xaaaaaa and 15 is 0xffffff. All sixteen differ,
// so a wrong index read back shows as a wrong colour.
platform::Palette16 grey_palette() {
    platform::Palette16 p{};
    for (int i = 0; i < 16; ++i) p[i] = 0x111111u * static_cast<std::uint32_t>(i);
    return p;
}

// The reader returns colours, not indices, so the expected frames are looked up before comparing.
std::vector<std::uint32_t> as_rgb(const std::vector<std::uint8_t>& pixels, const platform::Palette16& palette) {
    std::vector<std::uint32_t> rgb;
    for (std::uint8_t c : pixels) rgb.push_back(palette[c]);
    return rgb;
}

TEST(GifFile, FramesReadBackAsWrittenWhateverChangedBetweenThem) {
    const platform::Palette16 grey = grey_palette();
    platform::Palette16 red = grey;
    // Only entry 3 differs, so a palette change touches just the pixels holding 3: numbers 3 and
    // 19 of the 35.
    red[3] = 0xff0000;
    std::vector<std::uint8_t> first(W * H);
    for (int i = 0; i < W * H; ++i) first[i] = static_cast<std::uint8_t>(i % 16);
    std::vector<std::uint8_t> corner = first;
    // Pixel 34 at (6, 4) goes from 2 to 15 and pixel 26 at (5, 3) from 10 to 0, so what changed
    // fits in the two by two square at the bottom right.
    corner[W * H - 1] = 15;
    corner[W * (H - 1) - 2] = 0;
    struct Frame {
        std::vector<std::uint8_t> pixels;
        platform::Palette16 palette;
        int delay_cs;
    };
    // The steps are changed pixels, a new delay alone, a new palette alone, pixels alone and the
    // old palette again. The third frame repeats the second's picture but must still come back as
    // a frame of its own, with delay 7.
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

// Frames that change in places, now and then whole or with new colours,
// and once not at all.
std::vector<std::vector<std::uint8_t>> changing_frames(int count, int w, int h) {
    // The fixed seed and plain remainders give the same frames on every run and with every
    // standard library, as the standard lays down this generator's sequence but not that of the
    // distributions.
    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h, 3);
    for (int f = 0; f < count; ++f) {
        const int x0 = static_cast<int>(random() % w), y0 = static_cast<int>(random() % h);
        for (int y = y0; y < std::min(h, y0 + 9); ++y)
            for (int x = x0; x < std::min(w, x0 + 13); ++x) pixels[static_cast<std::size_t>(y) * w + x] = random() % 16;
        // Frames 3, 10, 17 and so on become flat, overwriting the patch just drawn; 17 is filled
        // with 1.
        if (f % 7 == 3) pixels.assign(pixels.size(), static_cast<std::uint8_t>(f % 16));
        frames.push_back(pixels);
        // The repeat makes the result one longer than count once count exceeds 5: 40 gives 41
        // frames, with 5 and 6 alike.
        if (f == 5) frames.push_back(pixels);
    }
    return frames;
}

// Writes the frames with the given workers; the file's bytes, or the error.
std::string write_gif(const fs::path& file, const std::vector<std::vector<std::uint8_t>>& frames, int w, int h,
                      int workers, bool& ok) {
    const platform::Palette16 grey = grey_palette();
    platform::Palette16 red = grey;
    red[3] = 0xff0000;
    platform::GifOutput gif;
    std::string error;
    platform::DosFile out;
    ok = platform::file_open(out, file.string(), platform::FileMode::create, 1) &&
         platform::gif_create(gif, out, w, h, error);
    gif.workers = workers;
    for (std::size_t i = 0; ok && i < frames.size(); ++i)
        ok = platform::gif_add_frame(gif, frames[i], i % 11 == 10 ? red : grey, 3, error);
    // gif_close stands on the left so that it runs even after a failed frame; the other way round,
    // && would skip it. An earlier failure still keeps ok false.
    ok = platform::gif_close(gif, error) && ok;
    platform::file_close(out);
    if (!ok) return error;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GifFile, WorkersWriteTheBytesOfOneThread) {
    constexpr int FW = 96, FH = 40;
    const auto frames = changing_frames(40, FW, FH);
    const fs::path file = fs::path(LAYERPLOT_BINARY_DIR) / (std::string("gif_workers_") + (REAL_IS_48 ? "48" : "87") + ".gif");
    bool ok = false;
    const std::string alone = write_gif(file, frames, FW, FH, 0, ok);
    ASSERT_TRUE(ok) << alone;
    // Each run rewrites the same file, so the pictures read back below are those of the run with
    // three workers.
    for (int workers : {1, 3}) {
        const std::string shared = write_gif(file, frames, FW, FH, workers, ok);
        ASSERT_TRUE(ok) << shared;
        EXPECT_EQ(shared, alone) << workers << " workers";
    }
    int w = 0, h = 0;
    std::vector<std::vector<std::uint32_t>> read;
    std::vector<int> delays;
    std::string error;
    ASSERT_TRUE(platform::read_gif_frames(file.string(), w, h, read, delays, error)) << error;
    ASSERT_EQ(read.size(), frames.size());
    platform::Palette16 red = grey_palette();
    red[3] = 0xff0000;
    // The choice of palette must repeat the one in write_gif: frames 10, 21 and 32 of the 41 are
    // red.
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(read[i], as_rgb(frames[i], i % 11 == 10 ? red : grey_palette())) << "frame " << i;
    fs::remove(file);
}

// A stream open for reading refuses every write, the first frame's on.
TEST(GifFile, AFailedWriteIsToldWhoeverEncodedTheFrame) {
    const fs::path file = fs::path(LAYERPLOT_BINARY_DIR) / (std::string("gif_refused_") + (REAL_IS_48 ? "48" : "87") + ".gif");
    // The file has to exist to be opened for reading; the temporary stream closes it at the end of
    // this statement.
    std::ofstream(file) << "kept";
    const auto frames = changing_frames(30, 200, 120);
    for (int workers : {0, 2}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        platform::GifOutput gif;
        std::string error;
        platform::DosFile out;
        ASSERT_TRUE(platform::file_open(out, file.string(), platform::FileMode::read, 1));
        ASSERT_TRUE(platform::gif_create(gif, out, 200, 120, error)) << error;
        gif.workers = workers;
        int first_refused = -1;
        for (int f = 0; f < 30; ++f)
            if (!platform::gif_add_frame(gif, frames[f], grey_palette(), 3, error) && first_refused < 0) first_refused = f;
        EXPECT_GE(first_refused, 0);
        // With no workers the bound is 0, so the very first call must fail; with two, frame 4 is
        // the latest.
        EXPECT_LE(first_refused, 2 * workers) << "told within the frames the workers hold";
        EXPECT_NE(error.find("Cannot write the GIF"), std::string::npos) << error;
        // Emptied so that the text checked next can only come from gif_close, which must report
        // the failure again.
        error.clear();
        EXPECT_FALSE(platform::gif_close(gif, error));
        EXPECT_NE(error.find("Cannot write the GIF"), std::string::npos) << error;
        platform::file_close(out);
    }
    fs::remove(file);
}

}  // namespace
