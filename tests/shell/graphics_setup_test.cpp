// Start-up through graphics set-up: the mode, colours and metrics of each
// display class, the failure lines, and the settings start-up gives.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "commands/label_mover.h"
#include "document/graph_document.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "shell/menu_bar.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace {

// Starts the program with the words; the empty script ends it in the first menu cycle.
bool start(const std::vector<std::string>& words, int detected_driver = 0, int detected_mode = 0) {
    // The resets come first because one process starts the program many times, and a driver or
    // console colour from the last start must not decide this one.
    platform::reset_graphics();
    platform::console_unit_reset();
    // Driver 0 means no override; the table below expects such a start to come up in VGAHi.
    if (detected_driver != 0) platform::set_detected_driver(detected_driver, detected_mode);
    // True means the script ran out while the program still wanted input, the normal end for an
    // empty script. A program that ends by itself, as after a failed set-up, gives false.
    return test_support::run_headless("", [&] { shell::run_program(words); });
}

// One start of the program, given by its words or by a detected driver, with the screen, menu and
// start-up values it must leave behind.
struct ModeCase {
    std::vector<std::string> words;
    int detected_driver;
    int display_class, width, height, max_colour, background, row_height, rows, driver, mode;
};

TEST(GraphicsSetup, EachDisplayClassOpensItsMode) {
    using namespace platform;
    // The rows with words force a class, while the last three have no words and rely on detection.
    // Class 0 is reached in two ways: MCGALOW and CGALOW open the CGA driver in CGAC1, a detected
    // MCGA keeps its own driver in MCGAC1, and both give 320 by 200 with 15 menu rows.
    const ModeCase cases[] = {
        {{}, 0, 3, 640, 480, 15, 3, 14, 16, VGA, VGAHi},
        {{"vga"}, 0, 3, 640, 480, 15, 3, 14, 16, VGA, VGAHi},
        {{"EGA"}, 0, 2, 640, 350, 15, 3, 14, 16, EGA, EGAHi},
        {{"CGAHIGH"}, 0, 1, 640, 200, 1, 0, 8, 15, CGA, CGAHi},
        {{"MCGALOW"}, 0, 0, 320, 200, 3, 1, 8, 15, CGA, CGAC1},
        {{"CGALOW"}, 0, 0, 320, 200, 3, 1, 8, 15, CGA, CGAC1},
        {{"HERCULES"}, 0, 4, 720, 348, 1, 1, 8, 16, HercMono, HercMonoHi},
        {{}, MCGA, 0, 320, 200, 3, 1, 8, 15, MCGA, MCGAC1},
        {{}, EGA, 2, 640, 350, 15, 3, 14, 16, EGA, EGAHi},
        {{}, HercMono, 4, 720, 348, 1, 1, 8, 16, HercMono, HercMonoHi},
    };
    for (const ModeCase& test : cases) {
        SCOPED_TRACE((test.words.empty() ? std::string("detected ") + std::to_string(test.detected_driver)
                                         : test.words[0]));
        // Only MCGA and EGA need a mode of their own here; HercMono is passed 0 and must still
        // open in HercMonoHi.
        const int detected_mode = test.detected_driver == MCGA ? MCGAC1 : test.detected_driver == EGA ? EGAHi : 0;
        EXPECT_TRUE(start(test.words, test.detected_driver, detected_mode));
        EXPECT_EQ(ui::screen.display_class, test.display_class);
        // getmaxx and getmaxy give the last valid coordinate, so 639 stands for a width of 640.
        EXPECT_EQ(getmaxx() + 1, test.width);
        EXPECT_EQ(getmaxy() + 1, test.height);
        EXPECT_EQ(getmaxcolor(), test.max_colour);
        EXPECT_EQ(ui::screen.background_colour, test.background);
        EXPECT_EQ(getbkcolor(), test.background);
        EXPECT_EQ(ui::screen.line_height, 8);
        EXPECT_EQ(ui::screen.char_width, 8);
        EXPECT_EQ(ui::screen.row_height, test.row_height);
        EXPECT_EQ(shell::menu.menu_item_count, test.rows);
        // The sixteenth row is the print item, so the 15-row bars of classes 0 and 1 must report
        // it as not shown.
        EXPECT_EQ(shell::startup.print_item_shown, test.rows == 16);
        EXPECT_EQ(shell::startup.graphics_driver, test.driver);
        EXPECT_EQ(shell::startup.graphics_mode, test.mode);
        EXPECT_EQ(ui::screen.edit_colour, test.max_colour);
        // One below the highest colour: 14 with sixteen colours, 2 with four and 0 with two.
        EXPECT_EQ(console_text_colour(), test.max_colour - 1);
    }
}

TEST(GraphicsSetup, StartUpSettings) {
    // Values other than the expected 0 and 1 are planted first, so the checks below prove that
    // start-up overwrites them.
    document::graph.arrow_style = 2;
    document::graph.vector_scale = 3;
    EXPECT_TRUE(start({"swap", "nomouse"}));
    EXPECT_TRUE(shell::startup.page_flipping);
    EXPECT_FALSE(ui::pointer.pointer_present);
    EXPECT_EQ(document::graph.arrow_style, 0);
    EXPECT_EQ(real_to_ld(document::graph.vector_scale), 1.0L);
    EXPECT_TRUE(document::graph.normalize_vectors);
    EXPECT_EQ(document::graph.title, shell::BANNER);
    // The last column and row of the 640 by 480 screen this start opens.
    EXPECT_EQ(document::graph.frame_area[2], 639);
    EXPECT_EQ(document::graph.frame_area[3], 479);
    EXPECT_EQ(commands::label_mover.label_step, 10);

    // A second start in the same process shows that neither swap nor nomouse carries over from the
    // first.
    EXPECT_TRUE(start({"MOUSE"}));
    EXPECT_FALSE(shell::startup.page_flipping);
    EXPECT_TRUE(ui::pointer.pointer_present);
}

TEST(GraphicsSetup, AFailureWritesTwoLinesAndEndsWithOne) {
    platform::reset_graphics();
    platform::console_unit_reset();
    int exit_code = -1;
    testing::internal::CaptureStdout();
    const bool ran_out = test_support::run_headless("", [&] {
        // Set inside the callable, right before run_program, so it comes after whatever
        // run_headless does before calling it.
        platform::set_initgraph_failure(platform::grFileNotFound);
        exit_code = shell::run_program({});
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ran_out);
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(out, "Graphics error: " + platform::grapherrormsg(platform::grFileNotFound) + "\nContact Corvane Graphics\n");
}

}  // namespace
