// The program as a user starts it: the settings of the environment are taken
// when the program starts, so a short heap is felt by the menu bar and by
// solid drawing.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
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

}  // namespace
