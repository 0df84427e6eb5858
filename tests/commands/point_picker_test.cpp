// The frame-area selection driven by keys and the pointer over a patterned
// VGA screen: the corners taken, the swap with a beep, the prompt on the
// bottom line and the screen left as it was but for the final rectangle.
#include "commands/point_picker.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "commands/ui_fixture.h"
#include "document/graph_document.h"
#include "platform/snapshot.h"
#include "platform/sound.h"
#include "support/headless_run.h"
#include "ui/screen_helpers.h"

namespace {

namespace fs = std::filesystem;

struct Selected {
    std::array<std::int16_t, 4> area{};
    int beeps = 0;
    std::vector<std::uint8_t> before, after;
};

Selected select_with(const std::string& script) {
    Selected s;
    test_support::run_headless(script, [&] {
        render_test::open_screen();
        commands::pick_reset();
        document::graph.frame_area = {0, 0, 639, 479};
        render_test::pattern_screen();
        s.before = render_test::screen_now();
        commands::select_frame_area();
        s.after = render_test::screen_now();
        render_test::drain_keys();
    });
    s.area = document::graph.frame_area;
    for (const platform::Tone& t : platform::tone_record()) s.beeps += t.hz == 440;
    return s;
}

bool on_border(const std::array<std::int16_t, 4>& a, int x, int y) {
    const bool in_x = x >= a[0] && x <= a[2], in_y = y >= a[1] && y <= a[3];
    return ((x == a[0] || x == a[2]) && in_y) || ((y == a[1] || y == a[3]) && in_x);
}

TEST(SelectFrameArea, CornersAreTakenInOrderAndTheRectangleStays) {
    struct Case {
        const char* what;
        const char* script;
        std::array<std::int16_t, 4> area;
        int beeps;
    };
    const Case cases[] = {
        {"both corners kept", "key Enter\nkey Enter\n", {0, 0, 639, 479}, 0},
        {"arrows by ten", "key Right\nkey Down\nkey Enter\nkey Up\nkey Left\nkey Enter\n", {10, 10, 629, 469}, 0},
        {"Space then an arrow moves by one", "key Space\nkey Right\nkey Enter\nkey Up\nkey Enter\n", {1, 0, 639, 478}, 0},
        {"dragged corners", "move 100 60\ndown\nmove 120 70\nup\nmove 500 400\ndown\nup\n", {120, 70, 500, 400}, 0},
        {"both the wrong way round", "move 600 400\ndown\nup\nmove 100 50\ndown\nup\n", {100, 50, 600, 400}, 2},
        {"left and right the wrong way round", "move 300 100\ndown\nup\nmove 200 300\ndown\nup\n", {200, 100, 300, 300}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Selected s = select_with(c.script);
        EXPECT_EQ(s.area, c.area);
        EXPECT_EQ(s.beeps, c.beeps);
        // The markers and the moving rectangle are gone without a trace, the
        // bottom line is blank and the final rectangle is drawn plain.
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
                if (on_border(s.area, x, y)) wrong += s.after[i] != 15;
                else if (y < 469) wrong += s.after[i] != s.before[i];
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The prompt shown while each corner moves, against the line drawn alone; the
// columns of the rectangle's sides and of the bottom-right marker are left out.
TEST(SelectFrameArea, TheBottomLineAsksForEachCornerWithTheEnterSymbol) {
    const fs::path dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch";
    fs::create_directories(dir);
    auto bottom_rows = [](const std::vector<std::uint32_t>& rgb) {
        std::vector<std::uint32_t> rows;
        for (int y = 469; y <= 478; ++y)
            for (int x = 1; x <= 628; ++x) rows.push_back(rgb[static_cast<std::size_t>(y) * 640 + x]);
        return rows;
    };
    for (const std::string corner : {"top-left", "bottom-right"}) {
        SCOPED_TRACE(corner);
        const std::string png = (dir / ("prompt_" + std::string(REAL_IS_48 ? "48_" : "87_") + corner + ".png")).string();
        const std::string snap = "snap " + png + "\n";
        select_with(corner == "top-left" ? snap + "key Enter\nkey Enter\n" : "key Enter\n" + snap + "key Enter\n");
        std::vector<std::uint32_t> expected;
        test_support::run_headless("", [&] {
            render_test::open_screen();
            render_test::pattern_screen();
            ui::bottom_line("Move " + corner + " corner. Then press \x11\xD9.", 479);
            expected = bottom_rows(platform::visual_page_rgb());
        });
        int w = 0, h = 0;
        std::vector<std::uint32_t> shown;
        std::string error;
        ASSERT_TRUE(platform::read_png_rgb(png, w, h, shown, error)) << error;
        EXPECT_EQ(bottom_rows(shown), expected);
        fs::remove(png);
    }
}

}  // namespace
