/*
 * Checks the on-screen pad that turns and zooms the graph view, at three depths. Layout tests open
 * a graphics mode, have the pad laid out and compare rectangles with fixed numbers; key tests pass
 * scan codes straight to the pad's action and inspect the view matrix and zoom; panel and command
 * tests play a script of keys and clicks through the panel or the whole program, then look at the
 * view and the screen. The view, zoom, revert view and pad rectangles are globals, so a test opens
 * its mode first, then sets the view it starts from, and reads results before another run replaces
 * them.
 */
#include "commands/view_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/ui_fixture.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "support/headless_run.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace {

using commands::PadRect;

// Opens a mode without the script runner, for tests that call the pad functions directly. A failed
// ASSERT returns from this helper only, not from the test that called it. view_reset comes last,
// so the test starts from a fresh view in the mode just opened.
void open_mode(int driver, int mode) {
    std::string error;
    ASSERT_TRUE(platform::headless_start("", error)) << error;
    platform::reset_graphics();
    platform::initgraph(driver, mode, "");
    ASSERT_EQ(platform::graphresult(), platform::grOk);
    render::view_reset();
}

void expect_rect(const PadRect& r, int l, int t, int rt, int b, const char* what) {
    EXPECT_EQ(r.left, l) << what;
    EXPECT_EQ(r.top, t) << what;
    EXPECT_EQ(r.right, rt) << what;
    EXPECT_EQ(r.bottom, b) << what;
}

// Takes the largest absolute difference over the nine entries, so 0 means the matrices agree
// exactly and one wrong entry is enough to fail a bound. Matrix3::at counts rows and columns from
// 1.
long double max_difference(const Matrix3& a, const Matrix3& b) {
    long double worst = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            worst = std::max(worst, std::fabs(real_to_ld(a.at(i, j)) - real_to_ld(b.at(i, j))));
    return worst;
}

}  // namespace

// On VGA, getmaxy is 479, so a = 119 and w = round(142.8) = 143: the square is 2 * 143 = 286 wide
// (176 to 462) and 2 * 119 = 238 high (120 to 358). In each case the panel starts 10 pixels right
// of the square, and button 7 lies 4 pixels in from the panel's top left corner.
TEST(ViewControlLayout, EveryDisplayClass) {
    struct Case {
        int driver, mode;
        int square[4], panel[4], button7[4], button1[4];
        int background;
        double aspect;
    };
    // Worked out by hand from the pad's rules: a = getmaxy div 4, w = round(a * aspect).
    const Case cases[] = {
        {platform::VGA, platform::VGAHi, {176, 120, 462, 358}, {472, 120, 596, 244}, {476, 124, 506, 154},
         {476, 204, 506, 234}, 15, 1.2},
        {platform::EGA, platform::EGAHi, {215, 87, 423, 261}, {433, 87, 557, 211}, {437, 91, 467, 121},
         {437, 171, 467, 201}, 15, 1.2},
        {platform::CGA, platform::CGAHi, {211, 50, 427, 148}, {437, 50, 561, 114}, {441, 54, 471, 69},
         {441, 94, 471, 109}, 0, 2.2},
        {platform::CGA, platform::CGAC1, {100, 50, 218, 148}, {228, 50, 316, 138}, {232, 54, 253, 75},
         {232, 110, 253, 131}, 3, 1.2},
        {platform::HercMono, platform::HercMonoHi, {256, 87, 462, 259}, {472, 87, 596, 211}, {476, 91, 506, 121},
         {476, 171, 506, 201}, 0, 1.2},
    };
    for (const Case& c : cases) {
        open_mode(c.driver, c.mode);
        commands::pad_layout();
        const auto& s = commands::view_control_state;
        const auto* q = c.square;
        expect_rect(s.square, q[0], q[1], q[2], q[3], "square");
        expect_rect(s.panel, c.panel[0], c.panel[1], c.panel[2], c.panel[3], "panel");
        // Buttons 7 and 1 are the top and bottom of the left column, so together they fix the
        // button size and the row spacing: on VGA 204 - 124 is two rows of 40, on CGAHi 94 - 54 is
        // two rows of 20.
        expect_rect(commands::pad_button(7), c.button7[0], c.button7[1], c.button7[2], c.button7[3], "button 7");
        expect_rect(commands::pad_button(1), c.button1[0], c.button1[1], c.button1[2], c.button1[3], "button 1");
        EXPECT_EQ(render::view.indicator_background, c.background);
        // A tolerance is needed because 1.2 and 2.2 have no exact binary form.
        EXPECT_NEAR(real_to_ld(render::view.indicator_aspect), c.aspect, 1e-9);
    }
}

TEST(ViewControlLayout, ButtonsLieLikeTheKeypad) {
    open_mode(platform::VGA, platform::VGAHi);
    commands::pad_layout();
    // strictly inside only: edges and the gaps between buttons hit nothing
    struct Hit {
        int x, y, button;
    };
    // Button 7 spans 476 to 506 by 124 to 154. So (477, 125) and (505, 153) are its outermost
    // hits, while x = 476 or y = 124 lies on an edge and gives 0. The next column starts at 516,
    // which puts x = 510 in a gap.
    const Hit hits[] = {
        {477, 125, 7}, {505, 153, 7}, {476, 130, 0}, {490, 124, 0}, {530, 140, 8}, {570, 140, 9},
        {490, 180, 4}, {530, 180, 5}, {570, 180, 6}, {490, 220, 1}, {530, 220, 2}, {570, 220, 3},
        {510, 140, 0}, {490, 160, 0}, {590, 240, 0}, {300, 200, 0},
    };
    for (const Hit& h : hits) EXPECT_EQ(commands::pad_button_at(h.x, h.y), h.button) << h.x << "," << h.y;
    // The scan codes follow the numeric keypad, where 7 8 9 is the top row, so they do not rise
    // steadily with the button number. Entry 0 is filler that lets n index the table directly.
    const std::uint16_t scans[10] = {0, 79, 80, 81, 75, 76, 77, 71, 72, 73};
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(commands::pad_button_scan(n), scans[n]) << n;
}

TEST(ViewControlKeys, OppositeTurnsCancelAndZoomSteps) {
    open_mode(platform::VGA, platform::VGAHi);
    auto& g = document::graph;
    const std::uint16_t pairs[][2] = {{ui::SCAN_HOME, ui::SCAN_END}, {ui::SCAN_UP, ui::SCAN_DOWN},
                                      {ui::SCAN_LEFT, ui::SCAN_RIGHT}};
    // Starts from a turned view rather than the identity, so that the keys are tested on a matrix
    // with mixed entries.
    render::mat_rotation(g.view_matrix, Real(0.7), 1, 3, 1);
    const Matrix3 start = g.view_matrix;
    for (const auto& p : pairs) {
        EXPECT_TRUE(commands::pad_key_action(p[0]));
        // The first key must really move the view; without this check, a pair of keys that did
        // nothing would pass as cancelling.
        EXPECT_GT(max_difference(g.view_matrix, start), 0.01L);
        EXPECT_TRUE(commands::pad_key_action(p[1]));
        EXPECT_LT(max_difference(g.view_matrix, start), 1e-9L);
        // Every action must also bring the working matrix into step with the document's view
        // matrix.
        EXPECT_LT(max_difference(render::view.view_working, g.view_matrix), 1e-12L);
    }
    // Each PgUp multiplies the zoom by 0.8, giving 1.6, 1.28 and 1.024, which is 2 * 0.512. PgDn
    // divides by 0.8 and so climbs back through the same values to 2.
    g.view_zoom = 2;
    for (int k = 0; k < 3; ++k) commands::pad_key_action(ui::SCAN_PGUP);
    EXPECT_NEAR(real_to_ld(g.view_zoom), 2 * 0.512, 1e-9);
    for (int k = 0; k < 3; ++k) commands::pad_key_action(ui::SCAN_PGDN);
    EXPECT_NEAR(real_to_ld(g.view_zoom), 2.0, 1e-9);
}

TEST(ViewControlKeys, BothFivesRevertAndOtherKeysDoNothing) {
    open_mode(platform::VGA, platform::VGAHi);
    auto& g = document::graph;
    render::mat_rotation(render::view.revert_view, Real(0.3), 2, 3, 1);
    render::view.revert_zoom = 1.5;
    // The keypad 5 and the 5 of the main key row send different scan codes, and both must revert.
    // View and zoom are spoilt before each, so the second key cannot pass on what the first left
    // behind.
    for (std::uint16_t five : {ui::SCAN_PAD5, std::uint16_t(6)}) {
        mat_identity(g.view_matrix);
        g.view_zoom = 3;
        EXPECT_TRUE(commands::pad_key_action(five));
        // The difference must be exactly 0: reverting takes over the stored matrix and does not
        // turn back step by step, which would leave rounding errors.
        EXPECT_EQ(max_difference(g.view_matrix, render::view.revert_view), 0);
        EXPECT_EQ(max_difference(render::view.view_working, render::view.revert_view), 0);
        EXPECT_NEAR(real_to_ld(g.view_zoom), 1.5, 1e-12);
    }
    // The zoom is still 1.5 from the loop above. A key the pad does not know must return false and
    // leave it so.
    for (std::uint16_t other : {0, 1, 15, 28, 57, 83}) {
        EXPECT_FALSE(commands::pad_key_action(other)) << other;
        EXPECT_NEAR(real_to_ld(g.view_zoom), 1.5, 1e-12);
    }
}

// The standard view: z drawn upward, x toward the viewer's lower left and y
// toward the lower right, the viewer 30 degrees above the x-y plane.
TEST(ViewControlKeys, ZeroAndInsSetTheStandardObliqueView) {
    open_mode(platform::VGA, platform::VGAHi);
    auto& g = document::graph;
    const double h = std::sqrt(0.5), c30 = std::sqrt(3.0) / 2;
    // The rows are the viewer's right, up and toward directions in graph coordinates, about
    // (-0.707, 0.707, 0), (-0.354, -0.354, 0.866) and (0.612, 0.612, 0.5). The 0.5 is the sine of
    // the 30 degree elevation.
    const double rows[3][3] = {{-h, h, 0}, {-0.5 * h, -0.5 * h, c30}, {c30 * h, c30 * h, 0.5}};
    for (std::uint16_t zero : {std::uint16_t(11), ui::SCAN_INS}) {
        // Turning the view beforehand shows that the key sets the standard view outright instead
        // of adding a turn to the current one.
        render::mat_rotation(g.view_matrix, Real(0.9), 1, 2, 1);
        g.view_zoom = 2;
        EXPECT_TRUE(commands::pad_key_action(zero));
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                EXPECT_NEAR(real_to_ld(g.view_matrix.at(r, c)), rows[r - 1][c - 1], 1e-9) << zero << " " << r << c;
                EXPECT_EQ(g.view_matrix.at(r, c), render::view.view_working.at(r, c));
            }
        EXPECT_EQ(real_to_ld(g.view_zoom), 2) << "the zoom stays";
    }
    // the unit z axis is drawn straight up, x to the left and y to the right of it
    Vec3 z{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0};
    // view_apply overwrites its argument, so from here z, x and y hold view coordinates. The z
    // axis becomes about (0, 0.866, 0.5), which is why its height is tested against 0.8.
    render::view_apply(z);
    render::view_apply(x);
    render::view_apply(y);
    EXPECT_NEAR(real_to_ld(z.x), 0, 1e-9);
    EXPECT_GT(real_to_ld(z.y), 0.8);
    EXPECT_LT(real_to_ld(x.x), 0);
    EXPECT_GT(real_to_ld(y.x), 0);
    EXPECT_GT(real_to_ld(x.z), 0) << "x comes toward the viewer";
    EXPECT_GT(real_to_ld(y.z), 0) << "y comes toward the viewer";
}

namespace {

// What one panel run leaves behind, copied out of the globals while the run is still going. If the
// script ended inside the panel, zoom would stay 0 and the flags false.
struct PanelRun {
    Matrix3 start, view;
    long double zoom = 0;
    bool screen_kept = false, screen_blank = false, cleared = false;
    bool screen_as_drawn = false;  // the screen is the picture a Draw gives in the view left
};

// Opens the panel over a patterned VGA screen with a turned view and a
// revert view of its own, and runs the script; keys left after the panel
// closes are read and dropped. Then draws the picture of the view left, to
// compare with the screen the panel left.
PanelRun run_panel(const std::string& script, std::int64_t heap_budget = -1) {
    PanelRun run;
    test_support::run_headless(script, [&] {
        render_test::open_screen();
        auto& g = document::graph;
        render::mat_rotation(g.view_matrix, Real(0.4), 1, 3, 1);
        render::refresh_view_working();
        g.view_zoom = 1.25;
        render::mat_rotation(render::view.revert_view, Real(0.3), 2, 3, 1);
        // View, zoom and revert values all differ from each other, so a result shows whether the
        // panel kept, changed or reverted the view.
        render::view.revert_zoom = 0.75;
        run.start = g.view_matrix;
        render_test::pattern_screen();
        auto before = render_test::screen_now();
        // A negative budget leaves the heap as it is; 0 leaves the panel no memory to save the
        // screen under it.
        if (heap_budget >= 0) platform::set_heap_budget(heap_budget);
        commands::view_control();
        run.view = g.view_matrix;
        run.zoom = real_to_ld(g.view_zoom);
        // The screen and the cleared flag must be taken before draw_frames, which paints over what
        // the panel left and supplies the picture to compare with.
        auto after = render_test::screen_now();
        run.screen_kept = after == before;
        run.screen_blank = std::all_of(after.begin(), after.end(), [](std::uint8_t c) { return c == 0; });
        run.cleared = commands::view_control_state.screen_cleared;
        render::draw_frames(false);
        run.screen_as_drawn = after == render_test::screen_now();
        // Reading past the last key ends the run, so control does not come back here. Everything
        // the caller needs has to be in run by now.
        render_test::drain_keys();
    });
    return run;
}

}  // namespace

TEST(ViewControlPanel, KeysAndClicksTurnZoomAndRevert) {
    // Start and Revert name an exact view to compare with; Turned only requires that the view has
    // moved away from the start.
    enum Expect { Start, Revert, Turned };
    struct Case {
        const char* script;
        Expect view;
        long double zoom;
        bool changed = true;  // the panel changed the view: the picture follows it
    };
    // Button centres on VGA: 7 8 9 at y 139, 4 5 6 at y 179, 1 2 3 at y 219; columns at x 491, 531, 571.
    const Case cases[] = {
        {"key Home\nkey End\nkey Enter\n", Start, 1.25L},
        {"key Up\nkey Down\nkey Left\nkey Right\nkey Esc\n", Start, 1.25L},
        {"key PgUp\nkey PgUp\nkey PgUp\nkey Enter\n", Start, 1.25L * 0.512L},
        {"key PgDn\nkey Enter\n", Start, 1.25L / 0.8L},
        {"key Home\nkey PgUp\nkey Pad5\nkey Enter\n", Revert, 0.75L},
        {"key Left\nkey PgDn\nkey 5\nkey Enter\n", Revert, 0.75L},
        {"key Home\nkey Enter\nkey End\n", Turned, 1.25L},  // nothing after Enter belongs to the panel
        {"click 571 139\nclick 571 139\nclick 571 139\nkey Enter\n", Start, 1.25L * 0.512L},
        {"click 491 219\nclick 491 139\nclick 531 139\nclick 531 219\nkey Esc\n", Start, 1.25L},
        {"click 531 139\nclick 531 179\nkey Enter\n", Revert, 0.75L},
        {"click 491 179\nkey Enter\n", Turned, 1.25L},
        // a click beside the buttons closes the panel like Enter
        {"click 511 139\nkey PgUp\n", Start, 1.25L, false},
        {"click 531 241\nkey PgUp\n", Start, 1.25L, false},
        {"click 100 100\nkey PgUp\n", Start, 1.25L, false},
    };
    // Changed means that an action was carried out, not that the final view differs: Home then End
    // returns to the start matrix, yet the picture is drawn. In the last three cases the click
    // closes the panel, so the PgUp after it must leave the zoom at 1.25. Those clicks fall in the
    // gap between buttons 7 and 8, on the panel below button 2, and outside the panel.
    for (const Case& c : cases) {
        PanelRun run = run_panel(c.script);
        // The revert view is still the one run_panel stored in the global, so it can be read after
        // the run.
        const Matrix3& want = c.view == Revert ? render::view.revert_view : run.start;
        if (c.view == Turned)
            EXPECT_GT(max_difference(run.view, run.start), 0.01L) << c.script;
        else
            EXPECT_LT(max_difference(run.view, want), 1e-9L) << c.script;
        EXPECT_NEAR(run.zoom, c.zoom, 1e-9L) << c.script;
        // a panel that changed nothing puts the screen back; one that changed
        // the view leaves the picture of that view
        EXPECT_EQ(run.screen_kept, !c.changed) << c.script;
        // The pattern differs from any drawn picture, so a panel that puts the pattern back must
        // fail this comparison.
        EXPECT_EQ(run.screen_as_drawn, c.changed) << c.script;
        EXPECT_FALSE(run.cleared) << c.script;
    }
}

// With no saved copy, an unchanged view leaves nothing to restore: the screen is blanked, and the
// menu is marked for redrawing because it was wiped too.
TEST(ViewControlPanel, WithoutMemoryForTheCopyTheScreenIsClearedOrDrawnAnew) {
    PanelRun run = run_panel("key Enter\n", 0);
    EXPECT_NEAR(run.zoom, 1.25L, 1e-9L);
    EXPECT_TRUE(run.cleared);
    EXPECT_TRUE(run.screen_blank);
    EXPECT_TRUE(ui::screen.menu_redraw_needed);
    // a view changed has its picture drawn, which needs no copy
    run = run_panel("key PgUp\nkey Enter\n", 0);
    EXPECT_NEAR(run.zoom, 1.25L * 0.8L, 1e-9L);
    EXPECT_FALSE(run.cleared);
    EXPECT_TRUE(run.screen_as_drawn);
}

// "View.." through the real program: the menu key, the panel, and the view
// the command leaves as the final view.
TEST(ViewCommand, PanelFromTheMenuSetsTheFinalView) {
    struct Case {
        const char* script;
        long double zoom;
        bool identity;
    };
    // The program starts with the identity view and zoom 1, and reverting leads back to these.
    // Both v and V open the panel. Each script closes it before running out, so the command gets
    // to store the final view.
    const Case cases[] = {
        {"key v\nkey Home\nkey End\nkey Enter\n", 1, true},
        {"key V\nkey PgUp\nkey PgUp\nkey PgUp\nkey Esc\n", 0.512L, true},
        {"key v\nkey Home\nkey Up\nkey PgDn\nkey Pad5\nkey Enter\n", 1, true},
        {"key v\nkey Left\nkey 5\nkey Enter\n", 1, true},
        {"key v\nkey Right\nkey Enter\n", 1, false},
        {"key v\nclick 571 139\nclick 571 139\nclick 571 139\nclick 511 139\n", 0.512L, true},
    };
    Matrix3 identity;
    mat_identity(identity);
    for (const Case& c : cases) {
        render_test::run_program(c.script);
        const auto& g = document::graph;
        EXPECT_NEAR(real_to_ld(g.view_zoom), c.zoom, 1e-9L) << c.script;
        EXPECT_NEAR(real_to_ld(g.final_zoom), c.zoom, 1e-9L) << c.script;
        // The final view must be an exact copy of the current one, whether or not the panel
        // changed anything.
        EXPECT_EQ(max_difference(g.final_view, g.view_matrix), 0) << c.script;
        if (c.identity)
            EXPECT_LT(max_difference(g.view_matrix, identity), 1e-9L) << c.script;
        else
            EXPECT_GT(max_difference(g.view_matrix, identity), 0.1L) << c.script;
    }
}

TEST(ViewCommand, AfterThePanelTheScreenIsThePictureADrawGives) {
    // a panel left at once keeps the start-up screen (title, bar)
    auto start = render_test::run_program("");
    auto unchanged = render_test::run_program("key v\nkey Enter\n");
    EXPECT_TRUE(render_test::same_outside_menu(start, unchanged));
    auto drawn = render_test::run_program("key d\n");
    // Makes sure the reference picture has real content; otherwise the comparisons below could
    // match two nearly empty screens.
    ASSERT_GT(std::count_if(drawn.begin(), drawn.end(), [](std::uint8_t c) { return c != 0; }), 1000);
    // the turned view is on the screen when the panel closes, no D needed
    auto turned = render_test::run_program("key v\nkey Right\nkey Enter\n");
    EXPECT_FALSE(render_test::same_outside_menu(drawn, turned));
    auto turned_drawn = render_test::run_program("key v\nkey Right\nkey Enter\nkey d\n");
    EXPECT_TRUE(render_test::same_outside_menu(turned, turned_drawn));
    // Right then Left gives back the start view, but the panel was used, so the plain picture must
    // appear and not the start-up screen.
    auto back = render_test::run_program("key v\nkey Right\nkey Left\nkey Esc\n");
    EXPECT_TRUE(render_test::same_outside_menu(drawn, back));
    // over a drawn picture: the same
    auto over = render_test::run_program("key d\nkey v\nkey Home\nkey PgUp\nkey End\nkey Enter\n");
    // The globals still hold the state of the run just made. Home and End cancel, which leaves the
    // single zoom step of 0.8.
    EXPECT_NEAR(real_to_ld(document::graph.view_zoom), 0.8L, 1e-9L);
    auto over_drawn = render_test::run_program("key d\nkey v\nkey Home\nkey PgUp\nkey End\nkey Enter\nkey d\n");
    EXPECT_TRUE(render_test::same_outside_menu(over, over_drawn));
}

// Looks at the panel while it is still open: pixels outside the buttons must have the pad colour,
// and each button must carry a visible symbol.
TEST(ViewControlPanel, SymbolsInsideEveryButtonInEveryClass) {
    const int modes[][2] = {{platform::VGA, platform::VGAHi},
                            {platform::EGA, platform::EGAHi},
                            {platform::CGA, platform::CGAHi},
                            {platform::CGA, platform::CGAC1},
                            {platform::HercMono, platform::HercMonoHi}};
    for (const auto& mode : modes) {
        int pad_colour = 0;
        // The script ends while the panel waits for its first key.
        EXPECT_TRUE(test_support::run_headless("", [&] {
            render_test::open_screen(mode[0], mode[1]);
            pad_colour = platform::getmaxcolor();
            commands::view_control();
        }));
        const int symbol_colour = 1;
        const PadRect& p = commands::view_control_state.panel;
        auto at = [&](int x, int y) { return test_support::pixel(x, y); };
        for (int y = p.top; y <= p.bottom; ++y)
            for (int x = p.left; x <= p.right; ++x) {
                // n stays 0 for a pixel outside all nine buttons. Edges count as part of a button
                // here, unlike in pad_button_at, because the border need not have the pad colour.
                int n = 0;
                for (int k = 1; k <= 9; ++k) {
                    PadRect b = commands::pad_button(k);
                    if (b.left <= x && x <= b.right && b.top <= y && y <= b.bottom) n = k;
                }
                if (n == 0) {
                    // ASSERT stops the test at the first wrong pixel, where EXPECT could report
                    // thousands.
                    ASSERT_EQ(at(x, y), pad_colour) << "mode " << mode[0] << "," << mode[1] << " at " << x << "," << y;
                }
            }
        for (int k = 1; k <= 9; ++k) {
            PadRect b = commands::pad_button(k);
            int marks = 0;
            // Counts strictly inside the edges, so that a button's border is not taken for part of
            // its symbol.
            for (int y = b.top + 1; y < b.bottom; ++y)
                for (int x = b.left + 1; x < b.right; ++x) marks += at(x, y) == symbol_colour;
            EXPECT_GT(marks, 5) << "mode " << mode[0] << "," << mode[1] << " button " << k;
        }
    }
}

TEST(ViewControlPanel, WithoutAPointerOnlyKeysCount) {
    long double zoom = 0;
    // The first click is on button 9, the zoom step that PgUp also gives. If it counted, the zoom
    // would be 0.64 instead of 0.8. The PgUp after Enter is left for drain_keys.
    test_support::run_headless("click 571 139\nkey PgUp\nclick 100 100\nkey Enter\nkey PgUp\n", [&] {
        // The pointer has to be absent before the screen is opened, so that the set-up already
        // finds none.
        platform::mouse_set_absent(true);
        render_test::open_screen();
        document::graph.view_zoom = 1;
        commands::view_control();
        zoom = real_to_ld(document::graph.view_zoom);
        render_test::drain_keys();
    });
    // The absence is a global setting, undone here so that later tests have a pointer again. It
    // cannot be undone at the end of the lambda, because drain_keys does not return.
    platform::mouse_set_absent(false);
    EXPECT_FALSE(ui::pointer.pointer_present);
    EXPECT_NEAR(zoom, 0.8L, 1e-9L);
}
