// Live pictures while the view turns: the thinning of previews, the picture
// drawn at once under the view panel, solid graphs finished after a pause,
// and keys typed ahead of the pictures.
#include "commands/live_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/bench_graphs.h"
#include "commands/ui_fixture.h"
#include "commands/view_control.h"
#include "document/graph_document.h"
#include "files/graph_file.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "support/headless_run.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

TEST(LiveView, PreviewsAreThinnedToFitOneFrame) {
    struct Case {
        std::uint64_t wire_ms;
        int thin;
    };
    // a surface's cost falls with the square of the thinning
    const Case cases[] = {{0, 1}, {33, 1}, {34, 2}, {132, 2}, {133, 3}, {297, 3}, {298, 4}, {8448, 16}, {1000000, 16}};
    for (const Case& c : cases) EXPECT_EQ(commands::preview_thin(c.wire_ms), c.thin) << c.wire_ms;
}

// The small solid mesh of the benchmark graph (20 points a row) as the file
// the program is started with.
class LiveSolid : public testing::Test {
protected:
    test_support::ScratchDir scratch;
    std::string graph_path;
    void SetUp() override {
        examples::build_bench_graph(examples::BENCH_GRAPHS[1], 20);
        graph_path = scratch.file("SOLID20.VXF");
        ASSERT_TRUE(files::write_graph_file(graph_path, document::graph));
    }
    std::vector<std::uint8_t> run(const std::string& script) {
        return test_support::run_program(script, {graph_path}).screen;
    }
};

TEST_F(LiveSolid, AViewKeyRedrawsTheSolidPictureUnderThePanel) {
    // the panel still open at the end of the script, over the picture of
    // the turned view: the same as the panel opened over the picture D draws
    const auto live = run("key v\nkey Right\nkey Up\n");
    const auto drawn = run("key v\nkey Right\nkey Up\nkey Enter\nkey d\nkey v\n");
    const auto before = run("key v\n");
    EXPECT_TRUE(render_test::same_outside_menu(live, drawn));
    EXPECT_FALSE(render_test::same_outside_menu(live, before));
}

TEST_F(LiveSolid, KeysTypedAheadGiveTheViewOfTheSameKeysTypedSlowly) {
    const std::vector<std::string> keys = {"Right", "Right", "Up", "PgUp", "Home", "End", "End", "PgDn", "Down"};
    std::string slow = "key v\n", fast = "key v\n";
    for (const std::string& k : keys) {
        slow += "key " + k + "\n";
        fast += "key! " + k + "\n";  // each comes at the next poll, while the pictures draw
    }
    slow += "key Esc\n";
    fast += "key! Esc\n";
    const auto slow_screen = run(slow);
    const document::GraphDocument slow_graph = document::graph;
    const auto fast_screen = run(fast);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(document::graph.view_matrix.at(r, c), slow_graph.view_matrix.at(r, c));
    EXPECT_EQ(document::graph.view_zoom, slow_graph.view_zoom);
    EXPECT_EQ(fast_screen, slow_screen);
    const auto drawn = run(slow + "key d\n");
    EXPECT_TRUE(render_test::same_outside_menu(fast_screen, drawn)) << "the last picture is finished";
}

// A graph measured as slow: the preview is thinned, and the full picture
// still follows before the panel waits for the next key.
TEST(LivePanel, ASlowGraphIsPreviewedThinnedAndFinishedWhole) {
    std::vector<std::uint8_t> left, drawn;
    int thin = 0;
    test_support::run_headless("key Right\nkey Enter\n", [&] {
        render_test::open_screen();
        document::graph.show_legend = false;
        commands::live_view_begin();
        commands::live_view.wire_ms = 500;
        commands::view_control();
        thin = commands::live_view.mesh_thin;
        left = render_test::screen_now();
        render::draw_frames(false);
        drawn = render_test::screen_now();
        render_test::drain_keys();
    });
    EXPECT_EQ(thin, 4);
    EXPECT_EQ(left, drawn);
}

}  // namespace
