// The menu bar driven from scripts through the real start-up and main loop:
// what the bar shows, which row is marked, and what the commands change.
#include "shell/menu_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "document/graph_document.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host_backend.h"
#include "platform/printer.h"
#include "platform/real.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "support/headless_run.h"
#include "support/program_run.h"
#include "support/open_screen.h"
#include "support/scoped_env.h"
#include "ui/screen_metrics.h"

namespace {

using test_support::pixel;

using test_support::ProgramRun;

ProgramRun run(const std::string& script, const std::vector<std::string>& words = {}) {
    return test_support::run_program(script, words);
}

// In 640-wide modes the bar's left edge is at 518 and row n spans y 4 + 12n
// to 16 + 12n; a marked row has a frame whose left side is x = 520.
constexpr int BAR_FRAME_X = 518;
int row_middle(int n) { return 10 + 12 * n; }

std::vector<int> marked_rows(int rows) {
    std::vector<int> marked;
    for (int n = 1; n <= rows; ++n)
        if (pixel(520, row_middle(n)) == 1) marked.push_back(n);
    return marked;
}

bool bar_on_screen() { return pixel(BAR_FRAME_X, row_middle(5)) == 1; }

// The question box's frame: columns 24..54, text rows 9..17 on the VGA screen.
bool question_box_on_screen() { return pixel(192, 100) == 1 && pixel(432, 100) == 1; }

TEST(MenuBar, StartShowsTheBarWithRowOneMarkedAndTheBannerBelow) {
    const ProgramRun r = run("");
    EXPECT_TRUE(r.script_ended);
    EXPECT_TRUE(bar_on_screen());
    EXPECT_EQ(marked_rows(16), std::vector<int>{1});
    EXPECT_EQ(shell::menu.menu_item_count, 16);
    EXPECT_EQ(document::graph.title, shell::BANNER);
    EXPECT_GT(test_support::count_colour(0, 471, 639, 479, 1), 100) << "the banner on the bottom line";
    EXPECT_EQ(platform::getbkcolor(), 3);
}

TEST(MenuBar, HighlightFollowsThePointerAndAClickRunsAfterRelease) {
    struct Case {
        const char* script;
        std::vector<int> marked;
        bool box;
    };
    const Case cases[] = {
        {"move 575 46", {3}, false},                  // over row 3, no button
        {"move 575 46\nmove 575 130", {10}, false},   // then over row 10
        {"move 575 178\ndown", {14}, false},          // Reset.. pressed, not released
        {"move 575 178\ndown\nup", {14}, true},       // released: "Kill this graph?"
        {"click 575 178", {14}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        const ProgramRun r = run(test.script);
        EXPECT_TRUE(r.script_ended);
        EXPECT_EQ(marked_rows(16), test.marked);
        EXPECT_EQ(question_box_on_screen(), test.box);
    }
}

TEST(MenuBar, ArrowsWrapAroundInBothBarSizes) {
    struct Case {
        const char* script;
        const char* word;
        int rows;
        int marked;
    };
    const Case cases[] = {
        {"key Up", "VGA", 16, 16},
        {"key Up", "CGAHIGH", 15, 15},
        {"key Up\nkey Down", "VGA", 16, 1},
        {"key Down\nkey Down\nkey Down", "EGA", 16, 4},
        {"key Up\nkey Up", "CGAHIGH", 15, 14},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.word) + ": " + test.script);
        run(test.script, {test.word});
        EXPECT_EQ(shell::menu.menu_item_count, test.rows);
        EXPECT_EQ(shell::menu.current_row, test.marked);
        EXPECT_EQ(marked_rows(test.rows), std::vector<int>{test.marked});
    }
}

// Without a pointer the line editor only asks for keys; its cursor is not
// drawn again while nothing comes, so a script sees the editor waiting and
// hands over its next line.
TEST(MenuBar, WithoutAPointerTheTitleEditorTakesTheNextLines) {
    const ProgramRun r = run("key t\nkey ~\ntext Hello\nkey Enter\nkey q\nkey n\nkey y\n", {"NOMOUSE"});
    EXPECT_FALSE(r.script_ended);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(document::graph.title, "Hello");
}

TEST(MenuBar, KeyLettersSelectInBothCases) {
    for (const char* letter : {"t", "T"}) {
        SCOPED_TRACE(letter);
        const ProgramRun r = run(std::string("key ") + letter + "\nkey ~\ntext Hello\nkey Enter");
        EXPECT_TRUE(r.script_ended);
        EXPECT_EQ(document::graph.title, "Hello");
        EXPECT_EQ(shell::menu.current_row, 5);
    }
}

TEST(MenuBar, FifteenRowsWithoutPrint) {
    // Q asks to quit from row 15; so does Enter on row 15.
    for (const char* script : {"key Q\nkey y", "key Up\nkey Enter\nkey Y"}) {
        SCOPED_TRACE(script);
        const ProgramRun r = run(script, {"cgahigh"});
        EXPECT_FALSE(r.script_ended);
        EXPECT_EQ(r.exit_code, 0);
    }
    // N prints although no row shows it: 80 dot-matrix lines of 200 dots.
    const std::filesystem::path printout =
        std::filesystem::path(LAYERPLOT_BINARY_DIR) / (REAL_IS_48 ? "menu_bar_print48.PRN" : "menu_bar_print87.PRN");
    std::filesystem::remove(printout);
    test_support::ScopedEnv printer("LAYERPLOT_PRINTER", printout.c_str());
    const ProgramRun r = run("key n\nkey Enter", {"CGAHIGH"});
    EXPECT_TRUE(r.script_ended);
    platform::printer_unit_reset();
    EXPECT_EQ(std::filesystem::file_size(printout), 7u + 80 * (4 + 200 + 2) + 2);
    std::filesystem::remove(printout);
}

// Runs menu cycles over a picture of lines in every colour drawn across the
// bar's place; gives the picture as it was before the bar came.
std::vector<std::uint8_t> cycles_over_picture(const std::string& script) {
    std::vector<std::uint8_t> picture;
    test_support::run_headless(script, [&] {
        test_support::open_screen();
        shell::reset_startup_state();
        shell::reset_menu_state();
        shell::menu_layout();
        for (int k = 0; k < 60; ++k) {
            platform::setcolor(k % 16);
            platform::line(400 + 4 * k, 0, 639 - 3 * k, 479);
        }
        picture = test_support::visual_page();
        for (;;) {
            bool quit = false;
            shell::main_loop(quit);
        }
    });
    return picture;
}

TEST(MenuBar, HidingTheBarPutsBackExactlyWhatLayUnderIt) {
    for (const char* script : {"key Space", "key Space\nkey Space\nkey Space", "click 100 300",
                               "click 100 300\nclick 100 300\nkey Space"}) {
        SCOPED_TRACE(script);
        const std::vector<std::uint8_t> picture = cycles_over_picture(script);
        EXPECT_EQ(test_support::visual_page(), picture);
    }
    for (const char* script : {"", "key Space\nkey Space", "click 100 300\nclick 100 300"}) {
        SCOPED_TRACE(script);
        const std::vector<std::uint8_t> picture = cycles_over_picture(script);
        EXPECT_NE(test_support::visual_page(), picture);
        EXPECT_TRUE(bar_on_screen());
        EXPECT_EQ(marked_rows(16), std::vector<int>{1});
    }
}

TEST(MenuBar, AfterDrawHidingTheBarShowsTheWholePicture) {
    // The picture drawn with the bar hidden is the reference; keys typed
    // after d wait for the drawing to finish.
    const ProgramRun picture = run("key Space\nkey d");
    EXPECT_GT(test_support::count_colour(0, 0, 639, 479, 1), 1000) << "a picture was drawn";
    const ProgramRun hidden = run("key d\nkey Space");
    EXPECT_FALSE(bar_on_screen());
    EXPECT_EQ(hidden.screen, picture.screen);
    const ProgramRun by_click = run("key d\nclick 100 300");
    EXPECT_EQ(by_click.screen, picture.screen);
}

TEST(MenuBar, EnterWithTheBarHiddenShowsItAndRunsNothing) {
    const ProgramRun blank = run("");
    const ProgramRun r = run("key Space\nkey Enter");
    EXPECT_TRUE(bar_on_screen());
    EXPECT_EQ(r.screen, blank.screen);
}

TEST(MenuBar, LettersRunCommandsWithTheBarHidden) {
    const ProgramRun r = run("key Space\nkey q\nkey y");
    EXPECT_FALSE(r.script_ended);
    EXPECT_EQ(r.exit_code, 0);
}

TEST(MenuBar, BCyclesTheBackgroundWithoutRedrawing) {
    const ProgramRun before = run("");
    struct Case {
        int presses;
        int colour;
    };
    for (const Case test : {Case{1, 4}, Case{12, 15}, Case{13, 0}, Case{16, 3}}) {
        SCOPED_TRACE(test.presses);
        std::string script;
        for (int k = 0; k < test.presses; ++k) script += (k % 2 ? "key B\n" : "key b\n");
        const ProgramRun r = run(script);
        EXPECT_EQ(ui::screen.background_colour, test.colour);
        EXPECT_EQ(platform::getbkcolor(), test.colour);
        EXPECT_EQ(r.screen, before.screen);
    }
}

TEST(MenuBar, ResetAsksKillThisGraph) {
    // The new title is a change: "Save changes to the graph?" comes first, and n drops it.
    const std::string retitle = "key t\nkey ~\ntext Mine\nkey Enter\n";
    run(retitle + "key r\nkey n\nkey n");
    EXPECT_EQ(document::graph.title, "Mine");
    run(retitle + "key r\nkey n\nkey x");
    EXPECT_EQ(document::graph.title, "Mine");
    const ProgramRun r = run(retitle + "key r\nkey n\nkey y");
    EXPECT_EQ(document::graph.title, "");
    EXPECT_EQ(document::graph.layer_count, 1);
    EXPECT_TRUE(bar_on_screen());
    EXPECT_EQ(test_support::count_colour(0, 471, 639, 479, 1), 0) << "the screen was cleared";
}

TEST(MenuBar, QuitEndsOnlyOnYes) {
    for (const char* yes : {"key q\nkey y", "key Q\nkey Y", "move 575 202\nclick 575 202\nkey y"}) {
        SCOPED_TRACE(yes);
        const ProgramRun r = run(yes);
        EXPECT_FALSE(r.script_ended);
        EXPECT_EQ(r.exit_code, 0);
    }
    for (const char* no : {"key Down\nkey Down\nkey q\nkey n", "key Down\nkey q\nkey Enter", "key q\nkey Esc"}) {
        SCOPED_TRACE(no);
        const ProgramRun r = run(no);
        EXPECT_TRUE(r.script_ended);
        EXPECT_EQ(shell::menu.current_row, 1);
        EXPECT_EQ(marked_rows(16), std::vector<int>{1});
        EXPECT_FALSE(question_box_on_screen());
    }
}

TEST(MenuBar, QuitAnsweredByClickingYes) {
    // The Yes square spans x 255..271, y 123..131 on the VGA screen.
    const ProgramRun yes = run("key q\nclick 263 127");
    EXPECT_FALSE(yes.script_ended);
    const ProgramRun no = run("key q\nclick 255 127");
    EXPECT_TRUE(no.script_ended);
}

// The window's close button raises the host's close request; the next pass
// of the menu cycle asks the Quit question.
TEST(MenuBar, ClosingTheWindowAsksQuit) {
    struct Case {
        const char* answer;
        bool ends;
    };
    for (const Case test : {Case{"key y", true}, Case{"key n", false}}) {
        SCOPED_TRACE(test.answer);
        platform::reset_graphics();
        platform::console_unit_reset();
        int exit_code = -1;
        bool asked = false;
        const bool ran_out = test_support::run_headless(std::string("key Down\n") + test.answer, [&] {
            platform::request_close();
            exit_code = shell::run_program({});
        });
        asked = shell::menu.current_row == 1;
        EXPECT_EQ(ran_out, !test.ends);
        if (test.ends) {
            EXPECT_EQ(exit_code, 0);
        } else {
            EXPECT_TRUE(asked) << "Down moved to row 2; the cycle after the question starts at row 1";
            EXPECT_FALSE(question_box_on_screen());
        }
    }
}

}  // namespace
