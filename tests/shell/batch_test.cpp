// Batch runs: with nobody at the screen and no script, every example draws to
// the picture of its gallery page, and a box on the way becomes one line on
// standard error instead of a wait.
#include "shell/batch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "files/graph_file.h"
#include "layers/operators.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/scratch_dir.h"
#include "ui/screen_metrics.h"

namespace {

namespace fs = std::filesystem;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(BatchRun, EveryExampleDrawsItsGalleryPicture) {
    const fs::path source(LAYERPLOT_SOURCE_DIR);
    int drawn = 0;
    for (const auto& entry : fs::directory_iterator(source / "examples")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        test_support::start_headless_polling();
        std::string error;
        ASSERT_TRUE(shell::start_batch(ui::CLASS_VGA, error)) << error;
        ASSERT_TRUE(shell::draw_graph_file(entry.path().string(), error)) << error;
        test_support::expect_golden(test_support::screen_picture(), "docs/gallery/" + lower(name) + ".png");
        ++drawn;
    }
    EXPECT_EQ(drawn, 13);
}

// Colour by value in the other classes: the same ramp in EGA, the palette's
// three colours in the four-colour class, one colour per layer and no ramp
// under the labels in the two-colour class.
TEST(BatchRun, ColourByValueInEveryKindOfPalette) {
    const fs::path graph = fs::path(LAYERPLOT_SOURCE_DIR) / "examples" / "HEIGHTS.VXF";
    struct Mode {
        int display_class;
        const char* name;
    };
    for (const Mode m : {Mode{ui::CLASS_EGA, "ega"}, Mode{ui::CLASS_CGA_LOW, "cga_low"}, Mode{ui::CLASS_CGA_HIGH, "cga_high"}}) {
        SCOPED_TRACE(m.name);
        test_support::start_headless_polling();
        std::string error;
        ASSERT_TRUE(shell::start_batch(m.display_class, error)) << error;
        ASSERT_TRUE(shell::draw_graph_file(graph.string(), error)) << error;
        test_support::expect_golden(test_support::screen_picture(), std::string("tests/shell/golden/heights_") + m.name + ".png");
    }
}

TEST(BatchRun, ABoxOnTheWayIsOneLineOnStandardErrorAndTheRunGoesOn) {
    test_support::start_headless_polling();
    std::string error;
    ASSERT_TRUE(shell::start_batch(ui::CLASS_VGA, error)) << error;
    auto& g = document::graph;
    g.domain_subdivisions[0][document::AXIS_X] = 1001;
    g.domain_step[0][document::AXIS_X] = (g.domain_max[0][document::AXIS_X] - g.domain_min[0][document::AXIS_X]) / Real(1000);
    const test_support::ScratchDir dir;
    const std::string file = dir.file("WIDE.VXF");
    ASSERT_TRUE(files::write_graph_file(file, g));

    testing::internal::CaptureStderr();
    const bool drawn = shell::draw_graph_file(file, error);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(drawn) << error;
    EXPECT_EQ(out, "Error: Too complicated (more than 1000 points in a row)\n");

    EXPECT_FALSE(shell::draw_graph_file(dir.file("no such graph.VXF"), error));
    EXPECT_NE(error.find("no such graph.VXF"), std::string::npos);
}

// A layer with no value on its whole domain is told once per picture, and
// once for a whole animation, not once a frame; only that layer is named.
TEST(BatchRun, ALayerWithoutAValueIsToldOncePerPicture) {
    test_support::start_headless_polling();
    std::string error;
    ASSERT_TRUE(shell::start_batch(ui::CLASS_VGA, error)) << error;
    auto& g = document::graph;
    document::insert_layer(0);
    expr::set_expression(g.layers[2].expr[3], "log(-1-x^2)");
    g.frame_count = 5;
    const test_support::ScratchDir dir;
    const std::string file = dir.file("EMPTY.VXF");
    ASSERT_TRUE(files::write_graph_file(file, g));
    for (const bool animating : {false, true}) {
        SCOPED_TRACE(animating);
        testing::internal::CaptureStderr();
        const bool drawn = animating ? shell::animate_graph_file(file, error) : shell::draw_graph_file(file, error);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(drawn) << error;
        EXPECT_EQ(out, "Layer 2 has no point with a value\n");
    }
}

// A file whose gradient layer was written before its operand changed: the
// picture is drawn from the gradient of the operand the file holds.
TEST(BatchRun, ADerivedLayerIsDrawnFromItsOperandAsTheFileHoldsIt) {
    test_support::start_headless_polling();
    std::string error;
    ASSERT_TRUE(shell::start_batch(ui::CLASS_VGA, error)) << error;
    auto& g = document::graph;
    document::insert_layer(0);
    g.layers[2].op = document::Grad;
    g.layers[2].opr1 = 1;
    layers::build_operator_layer(2);
    ASSERT_EQ(g.layers[2].expr[1].text, "0");
    expr::set_expression(g.layers[1].expr[3], "x*y");
    const test_support::ScratchDir dir;
    const std::string file = dir.file("STALE.VXF");
    ASSERT_TRUE(files::write_graph_file(file, g));

    ASSERT_TRUE(shell::draw_graph_file(file, error)) << error;
    EXPECT_EQ(g.layers[2].expr[1].text, "y");
    EXPECT_EQ(g.layers[2].expr[2].text, "x");
    EXPECT_EQ(g.layers[2].expr[3].text, "0");
}

}  // namespace
