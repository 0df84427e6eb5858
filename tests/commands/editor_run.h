// Set-up shared by the editor tests: the whole program run from a script,
// the texts a screen shows read back through the font, and screens compared
// with reference pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "ui/screen_metrics.h"

namespace editor_test {

// The program from start-up under the script, with the command-line words;
// true when the script was used up (the program still running).
inline bool run(const std::string& script, const std::vector<std::string>& words = {}) {
    platform::reset_graphics();
    platform::console_unit_reset();
    return test_support::run_headless(script, [&] { shell::run_program(words); });
}

// The character drawn in ink in the 8x8 cell at (x, y), or '?' for none.
inline char cell_character(int x, int y, int ink) {
    for (int c = 32; c < 127; ++c) {
        const std::uint8_t* rows = platform::glyph_rows(static_cast<unsigned char>(c));
        bool same = true;
        for (int r = 0; r < 8 && same; ++r)
            for (int b = 0; b < 8 && same; ++b)
                same = ((rows[r] >> (7 - b)) & 1) == (test_support::pixel(x + b, y + r) == ink ? 1 : 0);
        if (same) return static_cast<char>(c);
    }
    return '?';
}

// The characters of cells character cells from (x, y).
inline std::string screen_text(int x, int y, int cells, int ink) {
    std::string text;
    for (int i = 0; i < cells; ++i) text += cell_character(x + 8 * i, y, ink);
    return text;
}

// Line 1 or 2 of the open error box as its 30 cells read, and a text as the
// box centres it in them.
inline std::string error_box_line(int line) {
    const int cw = ui::screen.char_width, lh = ui::screen.line_height;
    const int left = static_cast<int>(platform::getmaxx() / 16.0 - 15.0) * cw;
    return screen_text(left + 1, 4 * lh + 1 + 2 * line * lh, 30, 0);
}

inline std::string centred_in_box(const std::string& text) {
    const std::size_t pad = (30 - text.size()) / 2;
    return std::string(pad, ' ') + text + std::string(30 - pad - text.size(), ' ');
}

// The visual page against the reference picture tests/commands/golden/NAME.png:
// a missing reference is written (and the test fails so it can be looked
// at); a different picture is kept beside it as NAME-ACTUAL.png.
inline void expect_golden(const char* name) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(LAYERPLOT_SOURCE_DIR) / "tests" / "commands" / "golden" / (std::string(name) + ".png");
    const platform::Framebuffer& fb = platform::framebuffer();
    const std::vector<std::uint32_t> actual = platform::visual_page_rgb();
    std::string error;
    auto keep = [&](const fs::path& to) {
        fs::create_directories(to.parent_path());
        ASSERT_TRUE(platform::write_png_rgb(to.string(), fb.width, fb.height, actual, error)) << error;
    };
    if (!fs::exists(golden)) {
        keep(golden);
        FAIL() << "wrote the missing reference " << golden.filename();
    }
    int w = 0, h = 0;
    std::vector<std::uint32_t> expected;
    ASSERT_TRUE(platform::read_png_rgb(golden.string(), w, h, expected, error)) << error;
    if (w != fb.width || h != fb.height || expected != actual) {
        keep(golden.parent_path() / (std::string(name) + "-ACTUAL.png"));
        ADD_FAILURE() << "the screen differs from " << golden.filename();
    }
}

}  // namespace editor_test
