#include "commands/picture_shift.h"
#include "commands/point_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/ui_fixture.h"
#include "support/headless_run.h"

namespace {

struct Picked {
    int dx = 0, dy = 0;
    bool screen_kept = false;
};

// Runs pick_shift from the centre of a patterned VGA screen under the script.
Picked pick_shift_with(const std::string& script) {
    Picked p;
    test_support::run_headless(script, [&] {
        render_test::open_screen();
        commands::pick_reset();
        render_test::pattern_screen();
        auto before = render_test::screen_now();
        commands::pick_shift(p.dx, p.dy);
        p.screen_kept = render_test::screen_now() == before;
        render_test::drain_keys();
    });
    return p;
}

}  // namespace

TEST(PickShift, KeysAndPointerGiveTheDisplacement) {
    struct Case {
        const char* script;
        int dx, dy;
    };
    const Case cases[] = {
        {"key Enter\n", 0, 0},
        {"key Right\nkey Right\nkey Down\nkey Esc\n", 20, 10},
        {"key Space\nkey Left\nkey Left\nkey Up\nkey Enter\n", -2, -1},
        {"key Space\nkey Space\nkey Left\nkey Enter\n", -10, 0},
        {"key Home\nkey Enter\n", 0, 0},  // the cross keeps its place on Home
        // with the pointer the displacement runs from where the button went down
        {"move 100 100\ndown\nmove 130 80\nup\n", 30, -20},
        {"key Right\nmove 500 400\ndown\nup\n", 0, 0},
    };
    for (const Case& c : cases) {
        Picked p = pick_shift_with(c.script);
        EXPECT_EQ(p.dx, c.dx) << c.script;
        EXPECT_EQ(p.dy, c.dy) << c.script;
        EXPECT_TRUE(p.screen_kept) << c.script;
    }
}

TEST(PickShift, CrossStaysOnTheScreen) {
    std::string up, right;
    for (int k = 0; k < 40; ++k) up += "key Up\n", right += "key Right\n";
    // From (319, 239) the patch (5 pixels round the cross) must stay on screen:
    // steps of 10 stop at y 9, steps of 1 at y 5; x stops at 629, then 634.
    Picked p = pick_shift_with(up + right + "key Space\n" + up + right + "key Enter\n");
    EXPECT_EQ(p.dx, 634 - 319);
    EXPECT_EQ(p.dy, 5 - 239);
    p = pick_shift_with(up + right + "key Enter\n");
    EXPECT_EQ(p.dx, 629 - 319);
    EXPECT_EQ(p.dy, 9 - 239);
}

TEST(PickPoint, CornerMarkersKeepTheirPatchOnScreen) {
    struct Case {
        commands::Marker kind;
        const char* script;
        int x, y;
    };
    const Case cases[] = {
        {commands::Marker::TopLeft, "key Home\nkey Enter\n", 0, 0},
        {commands::Marker::BottomRight, "key Home\nkey Enter\n", 639, 479},
        {commands::Marker::TopLeft, "key Home\nkey Up\nkey Left\nkey Enter\n", 0, 0},
        {commands::Marker::TopLeft, "key Right\nkey Down\nkey Enter\n", 110, 60},
        {commands::Marker::BottomRight, "key Home\nkey Down\nkey Right\nkey Up\nkey Enter\n", 639, 469},
        // the pointer moves a corner marker to the release, the start stays
        {commands::Marker::BottomRight, "move 40 50\ndown\nmove 300 200\nup\n", 300, 200},
    };
    for (const Case& c : cases) {
        ScreenPoint start{100, 50}, end;
        test_support::run_headless(c.script, [&] {
            render_test::open_screen();
            commands::pick_reset();
            end = commands::pick_point(start, c.kind);
            render_test::drain_keys();
        });
        EXPECT_EQ(end.x, c.x) << c.script;
        EXPECT_EQ(end.y, c.y) << c.script;
        EXPECT_EQ(start.x, 100) << c.script;
        EXPECT_EQ(start.y, 50) << c.script;
    }
}

TEST(ShiftPicture, AddsTheDisplacementAndClearsTheScreen) {
    auto& g = document::graph;
    g.shift_x = 5;
    g.shift_y = -7;
    bool cleared = false;
    test_support::run_headless("key Right\nkey Right\nkey Up\nkey Enter\n", [&] {
        render_test::open_screen();
        commands::pick_reset();
        render_test::pattern_screen();
        commands::shift_picture();
        auto now = render_test::screen_now();
        cleared = std::all_of(now.begin(), now.end(), [](std::uint8_t c) { return c == 0; });
        render_test::drain_keys();
    });
    EXPECT_EQ(g.shift_x, 25);
    EXPECT_EQ(g.shift_y, -17);
    EXPECT_TRUE(cleared);
    // the projection puts the origin where the cross was left
    Vec3 origin;
    ScreenPoint p;
    render::view.screen_cx = 319;
    render::view.screen_cy = 239;
    mat_identity(render::view.view_working);
    render::project_to_screen(origin, p);
    EXPECT_EQ(p.x, 319 + 25);
    EXPECT_EQ(p.y, 239 - 17);
    g.shift_x = g.shift_y = 0;
}

// "sHift.." through the real program: the next Draw shows the picture moved
// by the displacement picked with the keys or the pointer.
TEST(ShiftCommand, NextPictureMovesByThePickedDisplacement) {
    struct Case {
        const char* script;
        int dx, dy;
    };
    const Case cases[] = {
        {"key h\nkey Right\nkey Right\nkey Right\nkey Down\nkey Enter\nkey d\n", 30, 10},
        {"key H\nkey Space\nkey Left\nkey Up\nkey Up\nkey Enter\nkey d\n", -1, -2},
        {"key h\nmove 300 200\ndown\nmove 340 180\nup\nkey d\n", 40, -20},
    };
    auto plain = render_test::run_program("key d\n");
    for (const Case& c : cases) {
        auto moved = render_test::run_program(c.script);
        EXPECT_EQ(document::graph.shift_x, c.dx) << c.script;
        EXPECT_EQ(document::graph.shift_y, c.dy) << c.script;
        // away from the labels, the title and the screen's edges
        EXPECT_TRUE(render_test::same_outside_menu(plain, moved, c.dx, c.dy, 60, 60, 470, 400)) << c.script;
        EXPECT_FALSE(render_test::same_outside_menu(plain, moved, 0, 0, 60, 60, 470, 400)) << c.script;
    }
}
