// Message boxes: what they answer, that they put back what they covered,
// what they do when memory is short, and the list-row helpers.
#include "ui/list_rows.h"
#include "ui/message_box.h"
#include "ui/screen_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace {

// Lines in every colour over the whole screen, so that any pixel a box
// leaves changed shows.
void draw_picture() {
    // Line k runs from x = 4k on the top edge to 639 - 4k on the bottom one, so k = 159 goes from
    // 636 to 3 and all of them cross mid-screen.
    for (int k = 0; k < 160; ++k) {
        platform::setcolor(k % 16);
        platform::line(4 * k, 0, 639 - 4 * k, 479);
    }
}

// What one scripted run leaves for the checks: run_box fills waiting and the two pages, and the
// box function writes answer if its box gives one.
struct BoxRun {
    bool waiting = false;  // the script ran out with the box still open
    std::vector<std::uint8_t> before, after;
    std::string answer;
};

// Opens a screen with the picture, then runs box under the script.
BoxRun run_box(const std::string& script, const std::function<void(BoxRun&)>& box, std::int64_t heap = -1) {
    BoxRun run;
    run.waiting = test_support::run_headless(script, [&] {
        test_support::open_screen();
        // The budget counts from what is in use once the screen is open, so heap = 50 leaves the
        // box 50 bytes. A negative heap leaves the budget alone.
        if (heap >= 0) platform::set_heap_budget(platform::heap_in_use() + heap);
        draw_picture();
        run.before = test_support::visual_page();
        box(run);
    });
    run.after = test_support::visual_page();
    return run;
}

void an_error_box(BoxRun&) { ui::error_box("Error:", "Cannot Load File."); }
void a_question(BoxRun& run) { ui::ask_box(false, run.answer, "Quit. Are you sure?", "(y/n)", true); }
// Starting from "old" lets the cases tell typing that replaces the text from typing that adds to
// it.
void a_text_entry(BoxRun& run) {
    run.answer = "old";
    ui::ask_box(true, run.answer, "Enter Title", "", true);
}

TEST(MessageBox, TheScreenUnderABoxIsTheSameAfterItCloses) {
    struct Case {
        const char* what;
        const char* script;
        void (*box)(BoxRun&);
    };
    const Case cases[] = {
        {"error box, any key", "key x", an_error_box},
        {"error box, a click", "click 10 10", an_error_box},
        {"question, by key", "key n", a_question},
        {"question, by click", "click 263 127", a_question},
        {"text entry", "text abc\nkey Enter", a_text_entry},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const BoxRun run = run_box(test.script, test.box);
        EXPECT_FALSE(run.waiting);
        EXPECT_EQ(run.after, run.before);
    }
}

// Fifty free bytes are too few to keep the image under either box, so closing cannot restore the
// picture, but the box must still take its key and return.
TEST(MessageBox, WithTooLittleMemoryTheBoxStaysAndTheConsoleSaysSo) {
    struct Case {
        const char* what;
        const char* script;
        void (*box)(BoxRun&);
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"error box", "key x", an_error_box, {"ERROR: T3"}},
        {"question", "key y", a_question, {"Memory low", "Code: 50"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        testing::internal::CaptureStderr();
        const BoxRun run = run_box(test.script, test.box, 50);
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(run.waiting);
        EXPECT_NE(run.after, run.before) << "the box stays on the screen";
        // The added newline makes the text end its line, so "Code: 501" would not pass for "Code:
        // 50".
        for (const std::string& line : test.lines) EXPECT_NE(console.find(line + "\n"), std::string::npos) << line;
    }
}

// A key comes back as typed: case is kept and x is not turned into n, so the caller decides what
// counts as yes. A click outside the Yes square, or on its edge, gives n.
TEST(MessageBox, YesNoAnswers) {
    // The Yes square spans x 255..271 and y 123..131 on the 640x480 screen.
    struct Case {
        const char* script;
        std::string answer;
    };
    const Case cases[] = {
        {"key y", "y"},          {"key Y", "Y"},           {"key x", "x"},
        {"key Enter", "\r"},     {"click 263 127", "y"},   {"click 256 124", "y"},
        {"click 255 127", "n"},  {"click 263 131", "n"},   {"click 335 127", "n"},
        {"click 10 10", "n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        const BoxRun run = run_box(test.script, a_question);
        EXPECT_FALSE(run.waiting);
        EXPECT_EQ(run.answer, test.answer);
    }
}

// The first key decides what happens to "old": a letter or Backspace replaces the whole text,
// while Home or End keeps it for editing.
TEST(MessageBox, TextEntryAnswers) {
    struct Case {
        const char* script;
        std::string answer;
    };
    // Home then abc gives "abcold"; End then !x gives "oldx", as the ! is not taken. Enter, Tab
    // and a click accept the text, while Esc gives an empty answer and not the old text.
    const Case cases[] = {
        {"text abc\nkey Enter", "abc"},
        {"text abc\nkey Tab", "abc"},
        {"key Home\ntext abc\nkey Enter", "abcold"},
        {"key Backspace\nkey Enter", ""},
        {"key Enter", "old"},
        {"text abc\nkey Esc", ""},
        {"key Esc", ""},
        {"key End\ntext !x\nclick 10 10", "oldx"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        const BoxRun run = run_box(test.script, a_text_entry);
        EXPECT_FALSE(run.waiting);
        EXPECT_EQ(run.answer, test.answer);
    }
}

TEST(MessageBox, AnErrorBoxDoesNotWaitForTheButtonToComeUp) {
    // The script presses the button and does not let it go, so a box that waited for the release
    // would outlast the script and set waiting.
    const BoxRun run = run_box("down", an_error_box);
    EXPECT_FALSE(run.waiting);
    EXPECT_TRUE(ui::pointer_button_down());
}

TEST(MessageBox, BoxesAreCentredOnTheNarrowScreen) {
    // 320 pixels wide: the question box spans columns 4..34, the error box too.
    for (void (*box)(BoxRun&) : {a_question, an_error_box}) {
        // With an empty script nothing closes the box, so it is still drawn when the run ends and
        // its pixels can be read.
        test_support::run_headless("", [&] {
            test_support::open_screen(platform::CGA, platform::CGAC1);
            BoxRun run;
            box(run);
        });
        EXPECT_EQ(ui::screen.display_class, 0);
        // Columns are 8 pixels wide: 4 * 8 = 32 is the left edge and 34 * 8 = 272 the right one,
        // while x = 31 is still background.
        EXPECT_EQ(test_support::pixel(32, 80), 1);
        EXPECT_EQ(test_support::pixel(272, 80), 1);
        EXPECT_EQ(test_support::pixel(31, 80), 0);
    }
}

// pointer_on_row works from the shared list box and pointer, so the test sets both directly and
// opens no screen. Each edge is tried from both sides.
TEST(ListRows, PointerOnRowIsStrictlyInside) {
    ui::list_box = {100, 10, 50, 200};  // row 1 spans y 18..30 and x 101..151, edges excluded
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {102, 25, true}, {101, 25, false}, {150, 25, true}, {151, 25, false},
        {120, 19, true}, {120, 18, false}, {120, 29, true}, {120, 30, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y));
        ui::pointer.pointer_x = static_cast<std::uint16_t>(test.x);
        ui::pointer.pointer_y = static_cast<std::uint16_t>(test.y);
        EXPECT_EQ(ui::pointer_on_row(1), test.inside);
    }
}

}  // namespace

namespace {

TEST(DrawingHelpers, InvertAreaNotsSmallAreasOnly) {
    test_support::run_headless("", [] {
        test_support::open_screen();
        draw_picture();
        const std::vector<std::uint8_t> before = test_support::visual_page();
        ui::invert_area(10, 10, 40, 20);  // 31 x 11 pixels at 4 bits: well under 500 bytes
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x) {
                // The page holds one byte a pixel in rows of 640, so pixel (12, 10) is at 6412.
                const int was = before[y * 640 + x];
                const bool inside = x >= 10 && x <= 40 && y >= 10 && y <= 20;
                // Taking a colour from 15 flips its four bits, so 5 becomes 10. Both corners
                // belong to the area. ASSERT stops at the first wrong pixel instead of reporting
                // each one.
                ASSERT_EQ(test_support::pixel(x, y), inside ? 15 - was : was) << x << "," << y;
            }
        const std::vector<std::uint8_t> small_done = test_support::visual_page();
        ui::invert_area(0, 0, 200, 100);  // far more than 500 bytes: left alone
        EXPECT_EQ(test_support::visual_page(), small_done);
    });
}

TEST(DrawingHelpers, ClearInsideKeepsTheEdgesAndTheFillStyle) {
    test_support::run_headless("", [] {
        test_support::open_screen();
        // Colour 5 serves twice: as the ground that shows what was cleared, and as the caller's
        // fill style that must be in force again afterwards.
        platform::setfillstyle(platform::SOLID_FILL, 5);
        platform::bar(0, 0, 100, 100);
        ui::clear_inside(10, 10, 50, 50);
        EXPECT_EQ(test_support::count_colour(11, 11, 49, 49, 0), 39 * 39);
        EXPECT_EQ(test_support::pixel(10, 30), 5);
        EXPECT_EQ(test_support::pixel(50, 30), 5);
        platform::FillSettingsType fill;
        platform::getfillsettings(fill);
        EXPECT_EQ(fill.pattern, platform::SOLID_FILL);
        EXPECT_EQ(fill.color, 5);
    });
}

TEST(DrawingHelpers, BottomLineCentresTheTextOnABlackBar) {
    test_support::run_headless("", [] {
        test_support::open_screen();
        platform::setfillstyle(platform::SOLID_FILL, 5);
        platform::bar(0, 400, 639, 479);
        // Centring gives x = (639 - 32) / 2 = 303, rounded down, and the 8 text rows end just
        // above y = 479. The bar then covers x 295..344 and y 469..479.
        ui::bottom_line("abcd", 479);  // 32 pixels wide: x = 303, text rows 471..478
        EXPECT_EQ(test_support::pixel(295, 469), 0) << "bar from x - 8, y - 2";
        EXPECT_EQ(test_support::pixel(294, 469), 5);
        EXPECT_EQ(test_support::pixel(344, 479), 0) << "to 639 + 8 - x";
        EXPECT_EQ(test_support::pixel(345, 479), 5);
        EXPECT_EQ(test_support::pixel(300, 468), 5);
        EXPECT_GT(test_support::count_colour(303, 471, 334, 478, 1), 20) << "the text in colour 1";
        // Equal counts over the whole strip and the text's own box mean that no colour 1 falls
        // outside that box.
        EXPECT_EQ(test_support::count_colour(0, 400, 639, 479, 1), test_support::count_colour(303, 471, 334, 478, 1));
    });
}

}  // namespace
