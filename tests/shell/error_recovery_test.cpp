// Error recovery through the real main loop: arithmetic faults pass, every
// other run-time error shows "Error #" where it should and then the
// non-recoverable screen, whose y saves the graph; the exit path always
// makes the start-up directory current again.
#include "shell/error_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "files/graph_file.h"
#include "layers/layer_chain.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/math_fault.h"
#include "platform/real.h"
#include "platform/run_error.h"
#include "platform/snapshot.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace {

namespace fs = std::filesystem;

// A run-time error raised at the first poll of the running program: codes of
// their own through run_error, 203 as a failed allocation nobody checked,
// -1 as an unexpected exception (204).
struct Injection {
    int code = 0;
};
Injection injection;

void raise_injected() {
    const int code = injection.code;
    if (code == 0) return;
    injection.code = 0;
    if (code == 203) throw std::bad_alloc();
    if (code == -1) throw std::logic_error("unexpected");
    platform::run_error(code);
}

class ErrorRecovery : public testing::Test {
protected:
    void SetUp() override {
        // One folder per build and test, as both builds' tests run at once.
        dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" /
              ("recovery_" + std::string(REAL_IS_48 ? "48_" : "87_") +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        start = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.string()));
    }
    void TearDown() override {
        platform::change_directory(start);
        fs::remove_all(dir);
    }

    // Runs the program with the injection and the script; the program must
    // end by itself. Gives its exit code.
    int run(int code, const std::string& script) {
        injection.code = code;
        int exit_code = -1;
        const bool ran_out = test_support::run_headless(script, [&] {
            platform::set_poll_hook(raise_injected);
            exit_code = shell::run_program({});
        });
        EXPECT_FALSE(ran_out) << "the program waited for more input";
        return exit_code;
    }

    std::vector<std::uint32_t> snapped(const std::string& name) {
        int w = 0, h = 0;
        std::vector<std::uint32_t> rgb;
        std::string error;
        EXPECT_TRUE(platform::read_png_rgb((dir / name).string(), w, h, rgb, error)) << error;
        return rgb;
    }

    fs::path dir;
    std::string start;
};

// The screen as it must read for code, drawn from its texts.
std::vector<std::uint32_t> expected_screen(const char* code_text) {
    test_support::open_screen(platform::VGA, platform::VGAHi);
    platform::setcolor(15);
    platform::outtextxy(1, 20, "Non-Recoverable Error: ");
    platform::outtextxy(1, 40, "Please contact Corvane Graphics");
    platform::outtextxy(1, 70, "Do you want to try to save your work?");
    platform::outtextxy(1, 90, "y/n ");
    platform::outtextxy(1, 130, std::string("Error Code: ") + code_text);
    return platform::visual_page_rgb();
}

// The "Error #" box's frame: its top-left corner in colour 1 (VGA).
bool shows_error_box(const std::vector<std::uint32_t>& rgb) { return rgb.at(32 * 640 + 192) == 0x0000AA; }

struct CodeCase {
    int injected;
    const char* code_text;
    bool box_first;
};

TEST_F(ErrorRecovery, EachRunTimeErrorReachesItsBoxAndTheScreen) {
    const CodeCase cases[] = {
        {201, "201", true}, {202, "202", false}, {203, "203", false},
        {-1, "204", true},  {204, "204", true},  {101, "101", true},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code_text);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        const std::string box = "snap " + (dir / "box.png").string() + "\nkey Space\n";
        const std::string script = (c.box_first ? box : "") + "snap " + (dir / "screen.png").string() + "\nkey n\n";
        EXPECT_EQ(run(c.injected, script), std::stoi(c.code_text));
        if (c.box_first) {
            EXPECT_TRUE(shows_error_box(snapped("box.png")));
        }
        const auto screen = snapped("screen.png");
        EXPECT_FALSE(shows_error_box(screen));
        EXPECT_TRUE(screen == expected_screen(c.code_text));
        EXPECT_EQ(platform::current_directory(), dir.string());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), c.box_first ? 2 : 1)
            << "n writes nothing";
    }
}

TEST_F(ErrorRecovery, YesSavesTheGraphThroughSaveAndItLoadsBackEqual) {
    EXPECT_EQ(run(201, "key Space\nkey y\ntext RESCUED\nkey Enter\n"), 201);
    std::ifstream in(dir / "RESCUED.VXF", std::ios::binary);
    const files::Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, files::encode_graph(document::graph));
    EXPECT_EQ(document::graph.title, shell::BANNER);
}

TEST_F(ErrorRecovery, ArithmeticFaultsGoOnAndQuitEndsNormally) {
    for (int code : {200, 205, 206, 207}) EXPECT_TRUE(shell::fault_callback(code)) << code;
    EXPECT_TRUE(shell::fault_callback(200 + 256));
    // An arithmetic fault raised inside the running program is recorded, and
    // the user quits as usual.
    EXPECT_EQ(run(205, "key q\nkey y\n"), 0);
    EXPECT_EQ(platform::current_directory(), dir.string());
}

TEST_F(ErrorRecovery, ASurfaceThroughADivisionByZeroLeavesThePointOut) {
    EXPECT_EQ(run(0, "key d\nkey q\nkey y\n"), 0);  // the program draws and goes on
    document::reset_graph();
    expr::set_expression(document::graph.layers[1].expr[3], "1/x");
    Vec3 value;
    bool failed = false;
    layers::evaluate_layers(1, Vec3{Real(0), Real(1), Real(0)}, Real(0), value, failed);
    EXPECT_TRUE(failed);
    layers::evaluate_layers(1, Vec3{Real(0.5), Real(1), Real(0)}, Real(0), value, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

}  // namespace
