// The pictures the program draws after Load.., pixel for pixel as their
// references in tests/shell/pictures: every example graph as saved and
// drawn solid, and the solid bench graph at 20, 100 and 150 points a row in
// its turned view. Each picture goes through the chooser, the frame loop
// and the script's snapshot, the way a user gets it, in both programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/bench_graphs.h"
#include "../../tools/example_graphs.h"
#include "files/graph_file.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/real.h"
#include "shell/program.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct PictureCase {
    std::string name;            // of the reference and of the graph file
    std::function<void()> build;  // leaves the graph in document::graph
};

std::vector<PictureCase> picture_cases() {
    std::vector<PictureCase> cases;
    for (const examples::ExampleGraph& example : examples::example_graphs()) {
        cases.push_back({example.name, example.build});
        cases.push_back({std::string(example.name) + "S", [build = example.build] {
                             build();
                             document::graph.solid = true;
                         }});
    }
    for (int n : {20, 100, 150})
        cases.push_back({"GRID" + std::to_string(n), [n] { examples::build_bench_graph(examples::BENCH_GRAPHS[1], n); }});
    return cases;
}

// The graph as the only file of a fresh folder, loaded through the chooser
// and drawn, the menu bar hidden, the screen snapped to a PNG.
std::string draw_loaded(const test_support::ScratchDir& scratch, const PictureCase& c) {
    const fs::path folder = scratch.path() / c.name;
    fs::create_directories(folder);
    c.build();
    const files::Bytes bytes = files::encode_graph(document::graph);
    std::ofstream(folder / files::graph_file_name(c.name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string shot = (folder / "shot.png").string();
    const std::string start_dir = platform::current_directory();
    EXPECT_TRUE(platform::change_directory(folder.string()));
    platform::reset_graphics();
    platform::console_unit_reset();
    const std::string script = "key l\nkey Down\nkey Enter\nkey Space\nmove 639 470\nsnap " + shot + "\n";
    EXPECT_TRUE(test_support::run_headless(script, [] { shell::run_program({}); }));
    platform::change_directory(start_dir);
    return shot;
}

TEST(Pictures, EveryPictureIsItsReferencePixelForPixel) {
    const test_support::ScratchDir scratch;
    for (const PictureCase& c : picture_cases()) {
        SCOPED_TRACE(c.name);
        test_support::expect_golden(test_support::read_picture(draw_loaded(scratch, c)),
                                    std::string("tests/shell/pictures/") + (REAL_IS_48 ? "48/" : "87/") + c.name + ".png");
    }
}

}  // namespace
