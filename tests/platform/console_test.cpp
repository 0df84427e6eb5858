// The console: standard output before graphics; on the graphics screen a
// teletype with a text cursor in 8x8 cells and a copy on standard error.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/host.h"
#include "support/headless_run.h"

namespace {

// The cursor, the text colour and the graphics settings belong to the platform and outlive a
// fixture object, so they are reset before each test and again after it.
class Console : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_platform();
        std::string error;
        ASSERT_TRUE(platform::headless_start("", error)) << error;
        platform::reset_graphics();
        platform::console_unit_reset();
    }
    void TearDown() override {
        platform::closegraph();
        platform::reset_graphics();
        platform::console_unit_reset();
    }
    // The ASSERT ends only this helper; a test goes on after a failed open and then fails on its
    // own checks.
    static void open_vga() {
        int driver = platform::VGA, mode = platform::VGAHi;
        platform::initgraph(driver, mode, "");
        ASSERT_EQ(platform::graphresult(), platform::grOk);
    }
};

TEST_F(Console, TextBeforeGraphicsGoesToStandardOutput) {
    ::testing::internal::CaptureStdout();
    platform::text_write("Graphics error: ");
    platform::text_write_line("none");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Graphics error: none\n");
}

TEST_F(Console, TextInGraphicsMovesTheCursorAndIsCopiedToStandardError) {
    open_vga();
    ::testing::internal::CaptureStderr();
    platform::text_write_line("ERROR: T3");
    EXPECT_EQ(platform::console_column(), 0);
    EXPECT_EQ(platform::console_row(), 1);
    platform::text_write("Code: ");
    EXPECT_EQ(platform::console_column(), 6);
    // From column 6 of row 1, 74 characters fill the row up to column 79 and the other six go to
    // row 2, which leaves the cursor at column 6 again.
    platform::text_write(std::string(80, 'x'));  // wraps at the 80th column
    EXPECT_EQ(platform::console_column(), 6);
    EXPECT_EQ(platform::console_row(), 2);
    platform::text_write("\b\r");
    EXPECT_EQ(platform::console_column(), 0);
    // The copy is the plain stream of characters. Wrapping adds no line break to it, the backspace
    // is passed on, and the carriage return is dropped.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: T3\nCode: " + std::string(80, 'x') + "\b");
}

TEST_F(Console, BottomRowScrollsAndDrawingSettingsSurvive) {
    open_vga();
    // Colour, viewport and position get values unlike the defaults, so that a console which draws
    // with them and forgets to restore them is noticed.
    platform::setcolor(4);
    platform::setviewport(10, 10, 100, 100, true);
    platform::moveto(5, 6);
    ::testing::internal::CaptureStderr();
    // The screen has 60 rows. The first 59 lines bring the cursor to the last row, and the
    // remaining 11 scroll.
    for (int i = 0; i < 70; ++i) platform::text_write_line("line");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::console_row(), 59);  // 480 / 8 rows, the last one
    EXPECT_EQ(platform::getcolor(), 4);
    platform::ViewPortType view;
    platform::getviewsettings(view);
    EXPECT_EQ(view.left, 10);
    EXPECT_EQ(view.bottom, 100);
    EXPECT_TRUE(view.clip);
    EXPECT_EQ(platform::getx(), 5);
    EXPECT_EQ(platform::gety(), 6);
}

TEST_F(Console, TextColourIsKept) {
    platform::set_console_text_colour(13);
    EXPECT_EQ(platform::console_text_colour(), 13);
}

}  // namespace

namespace {

// The colour numbers of the 8x8 cell at text column, row.
std::vector<int> cell(int column, int row) {
    // The 64 pixels are listed row by row, so two cells with the same picture compare equal as
    // vectors.
    std::vector<int> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(platform::getpixel(column * 8 + x, row * 8 + y));
    return pixels;
}

TEST_F(Console, GlyphsAreDrawnInTheConsoleColourOverAClearedCell) {
    open_vga();
    platform::set_console_text_colour(13);
    platform::setfillstyle(platform::SOLID_FILL, 2);
    // The bar covers four cells by two in colour 2, which gives the text something to erase and
    // its neighbours something to lose.
    platform::bar(0, 0, 31, 15);
    ::testing::internal::CaptureStderr();
    platform::text_write("I");
    ::testing::internal::GetCapturedStderr();
    std::vector<int> drawn = cell(0, 0);
    int lit = 0;
    for (int p : drawn) {
        EXPECT_TRUE(p == 13 || p == 0) << p;  // glyph or cleared background, no bar left
        lit += p == 13;
    }
    // A cell that was merely cleared would pass the loop above; this asks for a visible glyph
    // without fixing its shape.
    EXPECT_GT(lit, 4);
    EXPECT_EQ(cell(1, 0), std::vector<int>(64, 2));  // the next cell is untouched
}

TEST_F(Console, ScrollingMovesTheScreenUpOneRow) {
    open_vga();
    ::testing::internal::CaptureStderr();
    // 59 line ends move the cursor from row 0 to row 59 without scrolling yet.
    for (int i = 0; i < 59; ++i) platform::text_write_line("");
    platform::text_write("X");  // on the last row
    std::vector<int> x_cell = cell(0, 59);
    platform::text_write_line("");  // scrolls: X moves to row 58
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(cell(0, 58), x_cell);
    // The row that comes free at the bottom is cleared to colour 0 and does not keep a second X.
    EXPECT_EQ(cell(0, 59), std::vector<int>(64, 0));
}

}  // namespace
