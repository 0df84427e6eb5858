// The pictures the program draws after Load.., pixel for pixel as their
// references in tests/shell/pictures: every example graph as saved and
// drawn solid, and the solid bench graph at 20, 100 and 150 points a row
// in its turned view. Each picture goes through the chooser, the frame loop and the
// script's snapshot, the way a user gets it, in both programs.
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
#include "platform/snapshot.h"
#include "shell/program.h"
#include "support/headless_run.h"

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

class Pictures : public ::testing::Test {
protected:
    fs::path dir;
    std::string start_dir;

    void SetUp() override {
        start_dir = platform::current_directory();
        dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / (std::string("pictures_") + (REAL_IS_48 ? "48" : "87"));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        platform::change_directory(start_dir);
        fs::remove_all(dir);
    }

    // The graph as the only file of a fresh folder, loaded through the
    // chooser and drawn, the menu bar hidden, the screen snapped.
    fs::path draw_loaded(const PictureCase& c) {
        const fs::path folder = dir / c.name;
        fs::create_directories(folder);
        c.build();
        const files::Bytes bytes = files::encode_graph(document::graph);
        std::ofstream(folder / files::graph_file_name(c.name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const fs::path shot = folder / "shot.png";
        EXPECT_TRUE(platform::change_directory(folder.string()));
        platform::reset_graphics();
        platform::console_unit_reset();
        const std::string script = "key l\nkey Down\nkey Enter\nkey Space\nmove 639 470\nsnap " + shot.string() + "\n";
        EXPECT_TRUE(test_support::run_headless(script, [] { shell::run_program({}); }));
        platform::change_directory(start_dir);
        return shot;
    }
};

// A missing reference is written (and the test fails, so it is looked at
// before it is committed); a different picture is kept as NAME-ACTUAL.png.
void expect_reference(const fs::path& shot, const std::string& name) {
    const fs::path reference = fs::path(LAYERPLOT_SOURCE_DIR) / "tests" / "shell" / "pictures" / (REAL_IS_48 ? "48" : "87") / (name + ".png");
    int w = 0, h = 0;
    std::vector<std::uint32_t> actual;
    std::string error;
    ASSERT_TRUE(platform::read_png_rgb(shot.string(), w, h, actual, error)) << error;
    auto keep = [&](const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(shot, to, fs::copy_options::overwrite_existing);
    };
    if (!fs::exists(reference)) {
        keep(reference);
        FAIL() << "wrote the missing reference " << reference.filename();
    }
    int rw = 0, rh = 0;
    std::vector<std::uint32_t> expected;
    ASSERT_TRUE(platform::read_png_rgb(reference.string(), rw, rh, expected, error)) << error;
    if (rw != w || rh != h || expected != actual) {
        keep(reference.parent_path() / (name + "-ACTUAL.png"));
        ADD_FAILURE() << "the picture differs from " << reference.filename();
    }
}

TEST_F(Pictures, EveryPictureIsItsReferencePixelForPixel) {
    for (const PictureCase& c : picture_cases()) {
        SCOPED_TRACE(c.name);
        expect_reference(draw_loaded(c), c.name);
    }
}

}  // namespace
