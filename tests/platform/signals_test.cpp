// Signals: a termination request is a flag for the next poll, and a fatal
// signal ends the process with one line and 128 + the signal, leaving the
// files on disk as they were.
#include "platform/signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/real.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SignalsDeathTest, AFatalSignalWritesOneLineAndTouchesNoFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One file per build, as both builds' tests run at once.
    const fs::path file = fs::path(LAYERPLOT_BINARY_DIR) / (REAL_IS_48 ? "signals_graph48.VXF" : "signals_graph87.VXF");
    { std::ofstream(file, std::ios::binary) << std::string(1161, 'G'); }
    EXPECT_EXIT(
        {
            platform::install_signal_handlers();
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(128 + SIGSEGV),
        REAL_IS_48 ? "^layerplot: fatal signal SIGSEGV\n$" : "^layerplot87: fatal signal SIGSEGV\n$");
    EXPECT_EXIT(
        {
            platform::install_signal_handlers();
            std::raise(SIGABRT);
        },
        testing::ExitedWithCode(128 + SIGABRT), "fatal signal SIGABRT");
    EXPECT_EQ(contents(file), std::string(1161, 'G'));
    fs::remove(file);
}

TEST(SignalsDeathTest, TerminationIsAskedForNotCarriedOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child, so that the test binary keeps its own handlers.
    EXPECT_EXIT(
        {
            platform::install_signal_handlers();
            std::raise(SIGTERM);
            std::raise(SIGINT);
            const int first = platform::take_termination_request();
            const int second = platform::take_termination_request();
            std::_Exit(first == SIGINT && second == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
