// Pictures of the screen compared with reference PNGs kept in the source
// tree, pixel for pixel after decoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Pixels as 0xRRGGBB, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t& at(int x, int y) { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The visual page as it is shown (palette applied), read from memory.
Picture screen_picture();

// The pixels of a PNG file, such as a snapshot a script took; a file that
// cannot be read fails the test and gives an empty picture.
Picture read_picture(const std::string& png);

// Compares picture with the reference PNG at reference, a path below the
// source folder ("tests/files/golden/NAME.png"). A missing reference is
// written and the test fails, so that it is looked at before it is kept; a
// different picture is written beside it as NAME-ACTUAL.png and the test fails.
void expect_golden(const Picture& picture, const std::string& reference);

// The same for the PNG at snapshot against tests/FOLDER/golden/NAME.png.
void expect_golden(const std::string& snapshot, const std::string& folder, const std::string& name);

}  // namespace test_support
