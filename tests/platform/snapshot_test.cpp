// Snapshots are 4-bit palette PNGs of the visual page's 16 colours that
// decode to exactly the colours the screen shows; a file that cannot be
// written gives the reason and leaves nothing behind.
#include "platform/snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 7 x 3 screen (an odd width: the last byte of a row holds one pixel)
// with every colour number, high bits set on some, on the visual page 1.
class Snapshot : public ::testing::Test {
protected:
    test_support::ScratchDir scratch;
    platform::Framebuffer saved;
    void SetUp() override {
        platform::Framebuffer& fb = platform::framebuffer();
        saved = fb;
        fb.width = 7;
        fb.height = 3;
        fb.pages[0].assign(21, 9);
        fb.pages[1].clear();
        for (int i = 0; i < 21; ++i) fb.pages[1].push_back(static_cast<std::uint8_t>(i % 16 | (i % 3 == 0 ? 0x30 : 0)));
        fb.visual_page = 1;
        for (int c = 0; c < 16; ++c) fb.palette_rgb[c] = 0x010203u * static_cast<std::uint32_t>(c) + 0x402000u;
        fb.palette_rgb[5] = fb.palette_rgb[6];  // two numbers may show the same colour
    }
    void TearDown() override { platform::framebuffer() = saved; }
};

TEST_F(Snapshot, IsAFourBitPalettePngOfTheSixteenColours) {
    const fs::path file = scratch.path() / "palette.png";
    std::string error;
    ASSERT_TRUE(platform::write_snapshot_png(file.string(), error)) << error;
    const std::vector<std::uint8_t> bytes = file_bytes(file);
    ASSERT_GT(bytes.size(), 33u);
    // The header chunk follows the 8-byte signature: length, "IHDR", width,
    // height, then bit depth and colour type (3: palette).
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(bytes[19], 7);
    EXPECT_EQ(bytes[23], 3);
    EXPECT_EQ(bytes[24], 4) << "bit depth";
    EXPECT_EQ(bytes[25], 3) << "colour type";
    // The palette chunk comes next: 16 entries of three bytes.
    EXPECT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "PLTE");
    EXPECT_EQ(bytes[36], 48);
}

TEST_F(Snapshot, DecodesToTheColoursOnTheScreen) {
    const fs::path file = scratch.path() / "decoded.png";
    std::string error;
    ASSERT_TRUE(platform::write_snapshot_png(file.string(), error)) << error;
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    ASSERT_TRUE(platform::read_png_rgb(file.string(), w, h, rgb, error)) << error;
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    const platform::Framebuffer& fb = platform::framebuffer();
    std::vector<std::uint32_t> shown;
    for (std::uint8_t c : fb.pages[1]) shown.push_back(fb.palette_rgb[c & 15]);
    EXPECT_EQ(rgb, shown);
    EXPECT_EQ(rgb, platform::visual_page_rgb());
}

TEST_F(Snapshot, AFileThatCannotBeWrittenGivesTheReasonAndLeavesNothing) {
    const fs::path file = scratch.path() / "no such folder" / "x.png";
    std::string error;
    EXPECT_FALSE(platform::write_snapshot_png(file.string(), error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
