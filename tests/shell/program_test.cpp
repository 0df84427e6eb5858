// The program as a user starts it: the settings of the environment are taken
// when the program starts, so a short heap is felt by the menu bar and by
// solid drawing.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/graph_document.h"
#include "platform/dos.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// In a folder that holds only the solid example, so that it is the chooser's
// first file.
class ProgramStart : public ::testing::Test {
protected:
    test_support::ScratchDir dir;
    std::string home;

    void SetUp() override {
        fs::copy_file(fs::path(LAYERPLOT_SOURCE_DIR) / "examples" / "SOLID.VXF", dir.path() / "SOLID.VXF");
        home = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.path().string()));
    }
    void TearDown() override { platform::change_directory(home); }

    static void run(const std::string& script) {
        EXPECT_TRUE(test_support::run_headless(script, [] { shell::run_program({}); }));
    }
};

// The bar's frame on the VGA screen: its left edge at x 518, beside row 5.
bool bar_on_screen() { return test_support::pixel(518, 70) == 1; }

TEST_F(ProgramStart, TheHeapOfTheEnvironmentIsTakenAtStart) {
    struct Case {
        const char* heap;  // nullptr: the environment sets none
        bool bar_stays, too_complicated;
    };
    for (const Case c : {Case{"100", true, true}, Case{nullptr, false, false}}) {
        SCOPED_TRACE(c.heap ? c.heap : "no LAYERPLOT_HEAP");
        test_support::ScopedEnv heap("LAYERPLOT_HEAP", c.heap);
        run("key Space\n");  // no room to keep what lay under the bar: it stays when hidden
        EXPECT_EQ(bar_on_screen(), c.bar_stays);
        run("key l\nkey Down\nkey Enter\n");  // loads and draws the solid example
        EXPECT_EQ(test_support::screen_shows("Picture too complicated."), c.too_complicated);
    }
}

// A graph file named on the command line, in a folder that holds the saddle
// example (the chooser's first file) and a folder of a damaged graph and an
// empty one.
class GraphFileArgument : public ::testing::Test {
protected:
    test_support::ScratchDir dir;
    std::string home;

    void SetUp() override {
        fs::copy_file(fs::path(LAYERPLOT_SOURCE_DIR) / "examples" / "SADDLE.VXF", dir.path() / "SADDLE.VXF");
        fs::create_directory(dir.path() / "broken");
        std::ofstream(dir.file("broken/DAMAGED.VXF")) << "not a graph";
        std::ofstream(dir.file("broken/EMPTY.VXF")).flush();
        home = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.path().string()));
    }
    void TearDown() override { platform::change_directory(home); }
};

// The picture is the one Load.. draws of the file (the bar hidden by Space in
// both), and the graph is the file's.
TEST_F(GraphFileArgument, StartsWithTheGraphLoadedAndDrawn) {
    const test_support::ProgramRun by_menu = test_support::run_program("key l\nkey Down\nkey Enter\nkey Space\n");
    ASSERT_TRUE(by_menu.script_ended);
    const std::string loaded_title = document::graph.title;
    ASSERT_NE(loaded_title, shell::BANNER);
    const test_support::ProgramRun blank = test_support::run_program("key Space\n");
    for (const char* word : {"SADDLE.VXF", "saddle.vxf"}) {
        SCOPED_TRACE(word);
        const test_support::ProgramRun run = test_support::run_program("key Space\n", {word});
        ASSERT_TRUE(run.script_ended);
        EXPECT_EQ(document::graph.title, loaded_title);
        EXPECT_TRUE(run.screen == by_menu.screen);
        EXPECT_FALSE(run.screen == blank.screen);
    }
}

// A file that cannot be loaded is one line, and the program runs on with the
// new graph, whose Draw then works as ever.
TEST_F(GraphFileArgument, AFileThatCannotBeLoadedIsOneLine) {
    const test_support::ProgramRun fresh = test_support::run_program("key d\n");
    for (const char* word : {"MISSING.VXF", "broken/DAMAGED.VXF", "broken/EMPTY.VXF"}) {
        SCOPED_TRACE(word);
        const test_support::ProgramRun told = test_support::run_program("", {word});
        ASSERT_TRUE(told.script_ended);
        EXPECT_EQ(told.exit_code, -1);
        EXPECT_TRUE(test_support::screen_shows(std::string(word) +
                                               ": cannot load the graph (missing, unreadable or damaged)"));
        EXPECT_EQ(document::graph.title, shell::BANNER);
        EXPECT_EQ(document::graph.layer_count, 1);
        const test_support::ProgramRun drawn = test_support::run_program("key d\n", {word});
        EXPECT_TRUE(drawn.screen == fresh.screen);
    }
}

}  // namespace
