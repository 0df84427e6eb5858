// Turning the view by dragging the picture and zooming it by the wheel,
// through the real program at the menu and in the view panel.
#include "commands/view_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/label_mover.h"
#include "commands/ui_fixture.h"
#include "document/graph_document.h"

namespace {

using Rows = double[3][3];

void expect_view(const Matrix3& m, const Rows& want, const std::string& what) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_NEAR(real_to_ld(m.at(r, c)), want[r - 1][c - 1], 1e-9) << what << " " << r << c;
}

TEST(ViewDrag, HalfADegreeAPixel) { EXPECT_NEAR(real_to_ld(commands::drag_radians_per_px()), M_PI / 360, 1e-11); }

// From the identity view of a fresh graph: a drag to the right turns the
// near side (turned z > 0) to the right, a drag down turns it down.
TEST(ViewDrag, ADragAcrossThePictureTurnsTheViewAsItSays) {
    const double a = 80 * M_PI / 360, c = std::cos(a), s = std::sin(a);
    const Rows right = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
    const Rows left = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    const Rows down = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    struct Case {
        const char* what;
        const char* script;
        const Rows& view;
    };
    const Case cases[] = {
        {"right in two moves", "move 100 400\ndown\nmove 140 400\nmove 180 400\nup\n", right},
        {"left", "move 300 400\ndown\nmove 290 400\nmove 220 400\nup\n", left},
        {"down", "move 100 300\ndown\nmove 100 301\nmove 100 350\nmove 100 380\nup\n", down},
        {"down, in the view panel", "key v\nmove 100 380\ndown\nmove 100 420\nmove 100 460\nup\nkey Esc\n", down},
        {"there and back", "move 100 400\ndown\nmove 180 400\nmove 100 400\nmove 180 400\nup\n", right},
    };
    for (const Case& k : cases) {
        const auto screen = render_test::run_program(k.script);
        const auto& g = document::graph;
        expect_view(g.view_matrix, k.view, k.what);
        expect_view(g.final_view, k.view, std::string(k.what) + ": final view");
        EXPECT_EQ(real_to_ld(g.view_zoom), 1) << k.what;
        // the picture on the screen is the one D draws in that view
        const auto drawn = render_test::run_program(std::string(k.script) + "key d\n");
        EXPECT_TRUE(render_test::same_outside_menu(screen, drawn)) << k.what;
    }
}

TEST(ViewDrag, ClicksAndLabelsKeepTheirMeaning) {
    const Rows identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // a press that moves less than the drag's start is a click: it hides the bar
    render_test::run_program("move 100 400\ndown\nmove 102 401\nup\n");
    expect_view(document::graph.view_matrix, identity, "click at the menu");
    EXPECT_FALSE(shell::menu.menu_shown);
    // a click on the picture closes the panel as before; the key after it is the menu's
    render_test::run_program("key v\nclick 100 400\nkey Space\n");
    EXPECT_FALSE(shell::menu.menu_shown);
    // a drag that starts on a label moves the label, not the view
    render_test::run_program("key d\nmove 14 33\ndown\nmove 200 150\nup\n");
    expect_view(document::graph.view_matrix, identity, "label drag");
    EXPECT_EQ(document::graph.layers[1].label_x, 200);
    // a drag that starts on the bar turns nothing
    render_test::run_program("move 518 100\ndown\nmove 400 300\nup\n");
    expect_view(document::graph.view_matrix, identity, "drag from the bar");
}

TEST(ViewDrag, TheWheelZoomsInThePanelsSteps) {
    struct Case {
        const char* script;
        long double zoom;
    };
    const Case cases[] = {
        {"wheel 1\n", 1 / 0.8L},
        {"wheel 2\nwheel -1\n", 1 / 0.8L},
        {"wheel -3\n", 0.512L},
        {"key v\nwheel 2\nkey Enter\n", 1 / 0.64L},
        {"key v\nwheel -1\nkey PgUp\nkey Esc\n", 0.64L},
    };
    for (const Case& c : cases) {
        const auto screen = render_test::run_program(c.script);
        EXPECT_NEAR(real_to_ld(document::graph.view_zoom), c.zoom, 1e-9L) << c.script;
        EXPECT_NEAR(real_to_ld(document::graph.final_zoom), c.zoom, 1e-9L) << c.script;
        const auto drawn = render_test::run_program(std::string(c.script) + "key d\n");
        EXPECT_TRUE(render_test::same_outside_menu(screen, drawn)) << c.script;
    }
}

}  // namespace
