// The domain editor driven through the real program from scripts: what the
// fields store, the messages, the picture of axes, grid points and box, the
// order of the focus, the domain row and its commands, and its pictures.
#include "commands/domain_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/editor_run.h"
#include "document/graph_document.h"
#include "shell/menu_bar.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace {

using document::graph;
using editor_test::centred_in_box;
using editor_test::error_box_line;
using editor_test::run;
using test_support::pixel;

const commands::DomainEditorState& editor = commands::domain_editor_state;

std::string keys(const char* key, int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += std::string("key ") + key + "\n";
    return lines;
}

// Field f of the common domain, reached with Down from "Done", given a text
// that replaces what it held.
std::string type_into(int f, const std::string& text, const char* end = "Enter") {
    return "key m\n" + keys("Down", f) + "text ~" + text + "\nkey " + end + "\n";
}

// The largest number of separate runs of grid-point colour on one row of
// the picture: the points on the x axis, which all share its rows.
int points_on_x_axis() {
    int most = 0;
    for (int y = 1; y < 455; ++y) {
        int runs = 0;
        for (int x = 1; x < 453; ++x)
            if (pixel(x, y) == 15 && pixel(x - 1, y) != 15) ++runs;
        most = std::max(most, runs);
    }
    return most;
}

TEST(DomainEditor, AMaximumNotAboveTheMinimumIsRefused) {
    ASSERT_TRUE(run(type_into(2, "-2")));
    EXPECT_EQ(error_box_line(1), centred_in_box("Max must be greater than Min"));
    EXPECT_EQ(error_box_line(2), centred_in_box("No change made."));
    ASSERT_TRUE(run(type_into(2, "-2", "Tab") + "key Space\n"));
    EXPECT_EQ(graph.domain_max[0][document::AXIS_X], Real(2));
    // The field shows the old maximum again.
    EXPECT_EQ(editor_test::screen_text(568, 67, 2, 1), "2 ");
    ASSERT_TRUE(run(type_into(1, "3")));
    EXPECT_EQ(error_box_line(1), centred_in_box("Max must be greater than Min"));
    EXPECT_EQ(graph.domain_min[0][document::AXIS_X], Real(-2));
}

TEST(DomainEditor, SubdivisionsBelowOneStoreOneAndTheWholeSpanAsStep) {
    for (const char* typed : {"0", "-3", "abc"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(run(type_into(7, typed)));
        EXPECT_EQ(error_box_line(1), centred_in_box("Error: Must be at least"));
        EXPECT_EQ(error_box_line(2), centred_in_box(" 1 subdivision."));
        EXPECT_EQ(graph.domain_subdivisions[0][document::AXIS_X], 1);
        EXPECT_EQ(graph.domain_step[0][document::AXIS_X], Real(4));
    }
}

// A count that could only be stored cut, or whose step a graph file would
// write as 0, is refused with a box that says the limit; the axis keeps the
// subdivisions and step it had (10 over -2..2).
TEST(DomainEditor, SubdivisionsBeyondWhatIsStoredAreRefusedWithTheLimit) {
    struct Case {
        const char* typed;
        const char* line2;
    };
    for (const Case c : {Case{"32768", "Largest value is 32767"}, Case{"100000", "Largest value is 32767"},
                         Case{"32767", "Smallest step is 0.001"}, Case{"8002", "Smallest step is 0.001"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(run(type_into(7, c.typed)));
        EXPECT_EQ(error_box_line(1), centred_in_box("Error:"));
        EXPECT_EQ(error_box_line(2), centred_in_box(c.line2));
        EXPECT_EQ(graph.domain_subdivisions[0][document::AXIS_X], 10);
        EXPECT_EQ(graph.domain_step[0][document::AXIS_X], Real(4) / Real(9));
    }
    ASSERT_TRUE(run(type_into(7, "4001", "Tab") + "key Esc\n"));
    EXPECT_EQ(graph.domain_subdivisions[0][document::AXIS_X], 4001) << "a step of 0.001 is stored";
}

TEST(DomainEditor, TheStepFollowsSubdivisionsAndStaysWhenTheRangeChanges) {
    const std::string zero_to_four = "key m\nkey Down\ntext ~0\nkey Down\ntext ~4\n" + keys("Down", 5) + "text ~5\n";
    ASSERT_TRUE(run(zero_to_four + "key Enter\n"));
    EXPECT_EQ(graph.domain_step[0][document::AXIS_X], Real(1));
    EXPECT_EQ(points_on_x_axis(), 5);
    ASSERT_TRUE(run(zero_to_four + "key Up\n" + keys("Up", 4) + "text ~6\nkey Enter\n"));
    EXPECT_EQ(graph.domain_max[0][document::AXIS_X], Real(6));
    EXPECT_EQ(graph.domain_step[0][document::AXIS_X], Real(1));
    EXPECT_EQ(points_on_x_axis(), 7);
}

// x from 2 to 5, y and z from -2 to 2: the scale is 1.5 * min(227 / 6, 226 / 5)
// = 56.75 and the x offset -198.625, so x = 0 is at column 28 and x = 5 at
// 312 on row 228; the box's front edge (y = z = -2) runs on row 398 from x = 2
// at column 85 to x = 5 at column 255.
TEST(DomainEditor, TheAxisReachesTheOriginAndTheBoxSpansTheDomain) {
    ASSERT_TRUE(run("key m\nkey Down\nkey Down\ntext ~5\nkey Up\ntext ~2\nkey Enter\n"));
    ASSERT_EQ(graph.domain_min[0][document::AXIS_X], Real(2));
    EXPECT_EQ(pixel(28, 228), 1);
    EXPECT_EQ(pixel(312, 228), 1);
    EXPECT_NE(pixel(27, 228), 1);
    for (int x = 28; x <= 312; ++x) ASSERT_NE(pixel(x, 228), 0) << "a gap in the x axis at column " << x;
    EXPECT_EQ(pixel(85, 398), 13);
    EXPECT_EQ(pixel(255, 398), 13);
    EXPECT_NE(pixel(84, 398), 13);
    EXPECT_NE(pixel(256, 398), 13);
}

TEST(DomainEditor, UpAndDownGoThroughCommandsAndFields) {
    struct Case {
        std::string script;
        int field, command;
    };
    const Case cases[] = {
        {"key m\n", 0, 1},
        {"key m\nkey Up\n", 9, 0},
        {"key m\nkey Down\n", 1, 0},
        {"key m\nkey Down\nkey Up\n", 0, 1},
        {"key m\n" + keys("Down", 9), 9, 0},
        {"key m\n" + keys("Down", 10), 0, 1},
        {"key m\nkey F1\nkey Down\nkey Down\n", 0, 3},
        {"key m\nkey F1\nkey Down\nkey Down\nkey Down\n", 1, 0},
        {"key m\nkey F1\nkey Down\nkey Down\nkey Down\nkey Up\n", 0, 3},
        {"key m\nkey F1\nkey Up\n", 9, 0},
        {"key m\nkey Down\nkey Enter\nkey Enter\n", 1, 0},  // Enter edits the same field again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(editor.domain_field, c.field);
        EXPECT_EQ(editor.command_cursor, c.command);
    }
}

TEST(DomainEditor, TheDomainRowAndTheLayerDomainCommands) {
    ASSERT_TRUE(run("key m\n"));
    // The mark around "Co " crosses its blank; the entry of layer 1 follows.
    EXPECT_EQ(editor_test::screen_text(471, 463, 2, 1), "Co");
    EXPECT_EQ(editor_test::screen_text(495, 463, 3, 1), "1  ");
    ASSERT_TRUE(run("key m\nkey F2\nkey u\nkey c\n"));
    EXPECT_EQ(editor.edited_domain, 0) << "F2 names no layer; U and C do nothing here";
    EXPECT_EQ(editor.domain_command_count, 1);
    EXPECT_FALSE(graph.layers[1].own_domain);

    // Domain 1 chosen with F1, its minimum changed, then copied from the common one.
    ASSERT_TRUE(run("key m\nkey F1\n" + keys("Down", 3) + "text ~-1\nkey Enter\nkey Esc\n"));
    EXPECT_EQ(graph.domain_min[1][document::AXIS_X], Real(-1));
    EXPECT_EQ(graph.domain_min[0][document::AXIS_X], Real(-2));
    EXPECT_TRUE(graph.layers[1].own_domain);
    ASSERT_TRUE(run("key m\nkey F1\n" + keys("Down", 3) + "text ~-1\nkey Enter\nkey Esc\nkey m\nkey C\n"));
    EXPECT_EQ(editor.edited_domain, 1) << "the domain edited last is opened again";
    EXPECT_EQ(graph.domain_min[1][document::AXIS_X], Real(-2));
    EXPECT_EQ(editor.command_cursor, 3);
    ASSERT_TRUE(run("key m\nkey F1\nkey U\n"));
    EXPECT_EQ(editor.edited_domain, 0);
    EXPECT_FALSE(graph.layers[1].own_domain);
}

TEST(DomainEditor, OpeningALayersDomainMakesTheLayerUseIt) {
    ASSERT_TRUE(run("key y\nkey F9\nkey Esc\nkey m\nkey F2\nkey Esc\n"));
    EXPECT_FALSE(graph.layers[1].own_domain);
    EXPECT_TRUE(graph.layers[2].own_domain) << "nothing changed, yet layer 2 uses its own domain";
    // By the pointer: entry 1 of the domain row, then "Done".
    ASSERT_TRUE(run("key m\nclick 499 466\nclick 480 15\n"));
    EXPECT_TRUE(graph.layers[1].own_domain);
    EXPECT_TRUE(shell::menu.menu_shown);
    EXPECT_NE(pixel(200, 200), 11) << "the screen before the editor is back";
}

TEST(DomainEditor, AClickOnAFieldEditsIt) {
    ASSERT_TRUE(run("key m\nclick 600 70\ntext ~3\nkey Enter\n"));
    EXPECT_EQ(graph.domain_max[0][document::AXIS_X], Real(3));
    EXPECT_EQ(editor.domain_field, 2);
}

TEST(DomainEditor, APendingGraphicsErrorIsReportedAtTheEnd) {
    testing::internal::CaptureStderr();
    test_support::run_headless("key Esc\n", [] {
        test_support::open_screen();
        platform::setvisualpage(9);
        commands::domain_editor();
    });
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Error: Contact Corvan Graphics\nPlease give this code: 63-" +
                           std::to_string(platform::grError) + "\n"),
              std::string::npos)
        << written;
}

TEST(DomainEditor, PicturesInVgaAndHercules) {
    const std::string script = "key y\nkey F9\nkey Esc\nkey m\nkey F2\nkey Down\nkey Down\n";
    ASSERT_TRUE(run(script));
    editor_test::expect_golden("domain_editor_vga");
    ASSERT_TRUE(run(script, {"HERCULES"}));
    editor_test::expect_golden("domain_editor_hercules");
}

}  // namespace
