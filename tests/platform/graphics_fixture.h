// Shared set-up of the graphics tests: graphics open in a chosen mode on the
// headless host, and the screen read back as rows of text ('.' for colour 0,
// a hex digit for any other colour) straight from the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace graphics_test {

inline void open_mode(int driver, int mode) {
    std::string error;
    platform::headless_start("", error);
    platform::reset_graphics();
    platform::initgraph(driver, mode, "");
    ASSERT_EQ(platform::graphresult(), platform::grOk);
}

// Screen rectangle (x1, y1)-(x2, y2) of the active page as text rows.
inline std::vector<std::string> picture(int x1, int y1, int x2, int y2) {
    const platform::Framebuffer& fb = platform::framebuffer();
    const auto& page = fb.pages[fb.active_page];
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
        std::string row;
        for (int x = x1; x <= x2; ++x) {
            int c = page[static_cast<std::size_t>(y) * fb.width + x];
            row += c == 0 ? '.' : "0123456789abcdef"[c & 15];
        }
        rows.push_back(row);
    }
    return rows;
}

inline int pixel(int x, int y) {
    const platform::Framebuffer& fb = platform::framebuffer();
    return fb.pages[fb.active_page][static_cast<std::size_t>(y) * fb.width + x];
}

// The number of pixels of the active page that are not colour 0.
inline int lit_pixels() {
    const platform::Framebuffer& fb = platform::framebuffer();
    int n = 0;
    for (auto c : fb.pages[fb.active_page]) n += c != 0;
    return n;
}

struct VgaTest : ::testing::Test {
    void SetUp() override { open_mode(platform::VGA, platform::VGAHi); }
    void TearDown() override { platform::reset_graphics(); }
};

}  // namespace graphics_test
