// The console: standard output before graphics; on the graphics screen a
// teletype with a text cursor in 8x8 cells and a copy on standard error.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "support/headless_run.h"

namespace {

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_platform();
        platform::reset_graphics();
        platform::console_unit_reset();
    }
    void TearDown() override {
        platform::closegraph();
        platform::reset_graphics();
        platform::console_unit_reset();
    }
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
    platform::text_write(std::string(80, 'x'));  // wraps at the 80th column
    EXPECT_EQ(platform::console_column(), 6);
    EXPECT_EQ(platform::console_row(), 2);
    platform::text_write("\b\r");
    EXPECT_EQ(platform::console_column(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: T3\nCode: " + std::string(80, 'x') + "\b");
}

TEST_F(Console, BottomRowScrollsAndDrawingSettingsSurvive) {
    open_vga();
    platform::setcolor(4);
    platform::setviewport(10, 10, 100, 100, true);
    platform::moveto(5, 6);
    ::testing::internal::CaptureStderr();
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
