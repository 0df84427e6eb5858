// The example graphs in examples/ are exactly what tools/make_examples
// writes, so they never drift from the program that reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "../../tools/example_graphs.h"
#include "files/graph_file.h"
#include "render/view.h"
#include "render/view_step.h"

namespace {

namespace fs = std::filesystem;

fs::path examples_dir() { return fs::path(LAYERPLOT_SOURCE_DIR) / "examples"; }

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty result, so a
// missing example shows up as a failed comparison at byte 0 of 0.
files::Bytes read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return files::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Examples, CommittedFilesAreWhatTheToolWrites) {
    for (const examples::ExampleGraph& example : examples::example_graphs()) {
        SCOPED_TRACE(example.name);
        // The graph is built in the global document::graph, which is encoded just below, so this
        // has to come first in each round.
        example.build();
        const files::Bytes expected = files::encode_graph(document::graph);
        const files::Bytes committed = read_all(examples_dir() / files::graph_file_name(example.name));
        // The comparison stops at the end of the shorter range, so unequal lengths are handled: if
        // the committed file is cut short but otherwise right, the byte reported equals its size.
        const auto diff = std::mismatch(committed.begin(), committed.end(), expected.begin(), expected.end());
        EXPECT_TRUE(committed == expected)
            << "differs from byte " << (diff.first - committed.begin()) << " of " << committed.size()
            << "; run make_examples with the examples folder to bring it up to date";
    }
}

TEST(Examples, TheFolderHoldsTheGalleryAndNothingElse) {
    std::set<std::string> on_disk, listed;
    for (const auto& entry : fs::directory_iterator(examples_dir()))
        if (entry.path().extension() == ".VXF") on_disk.insert(entry.path().stem().string());
    for (const examples::ExampleGraph& example : examples::example_graphs()) listed.insert(example.name);
    EXPECT_EQ(on_disk, listed);
    // Two empty sets would also be equal; this lower bound keeps the test from passing on an empty
    // gallery.
    EXPECT_GE(listed.size(), 10u);
}

TEST(Examples, EveryExpressionCompiles) {
    for (const examples::ExampleGraph& example : examples::example_graphs()) {
        example.build();
        // Layers and their texts are counted from 1, so index 0 is not looked at.
        for (int i = 1; i <= document::graph.layer_count; ++i) {
            const auto& layer = document::graph.layers[i];
            if (layer.op == document::Flow) continue;  // flow lines use no expressions of their own
            for (int j = 1; j <= 3; ++j)
                EXPECT_TRUE(layer.expr[j].code.usable)
                    << example.name << " layer " << i << " text " << j << ": " << layer.expr[j].text;
        }
    }
}

// Animate turns from the view to the final view; after loading, both must
// still be exact enough rotations for that turn to be found.
TEST(Examples, AnimatingALoadedExampleFindsItsTurn) {
    auto loaded = std::make_unique<document::GraphDocument>();
    for (const examples::ExampleGraph& example : examples::example_graphs()) {
        SCOPED_TRACE(example.name);
        example.build();
        // Encoding and decoding first means the matrices tested are those that came through the
        // file format, with whatever precision it keeps.
        ASSERT_TRUE(files::decode_graph(files::encode_graph(document::graph), *loaded, 639, 479));
        Matrix3 turn, step;
        // For a rotation the adjugate is the inverse, so combining it with the final view gives
        // the turn between the two.
        render::mat_adjugate(loaded->view_matrix, turn);
        render::mat_multiply_into(loaded->final_view, turn);
        // At least 2 steps are asked for: 30 frames give 29, while 1 frame would give 0 and is
        // raised to 2. A null result means the step was found; otherwise the text says why not.
        const char* code = render::find_view_step(std::max(2, loaded->frame_count - 1), turn, step);
        EXPECT_EQ(code, nullptr) << code;
    }
}

}  // namespace
