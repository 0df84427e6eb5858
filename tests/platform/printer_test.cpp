// The printer device: opened for appending at the first print, named by
// LAYERPLOT_PRINTER; a device that cannot be opened fails the print.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scoped_env.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch_file(const char* name) {
#if defined(LAYERPLOT_REAL48)
    return fs::path(LAYERPLOT_BINARY_DIR) / (std::string("printer48_") + name);
#else
    return fs::path(LAYERPLOT_BINARY_DIR) / (std::string("printer87_") + name);
#endif
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Printer, OpensAtTheFirstPrintAndAppends) {
    fs::path device = scratch_file("lpt1.prn");
    std::ofstream(device, std::ios::binary) << "earlier job|";
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", device.string().c_str());
    platform::printer_unit_reset();
    EXPECT_EQ(contents(device), "earlier job|");
    EXPECT_TRUE(platform::printer_write(std::string("\x1b" "E", 2)));
    const char raw[] = {0, 26, 13, 10};  // bytes go out unchanged
    EXPECT_TRUE(platform::printer_write(raw, sizeof raw));
    EXPECT_TRUE(platform::printer_flush());
    EXPECT_EQ(contents(device), std::string("earlier job|\x1b" "E") + std::string(raw, sizeof raw));
    platform::printer_unit_reset();
    fs::remove(device);
}

TEST(Printer, DeviceThatCannotBeOpenedFailsThePrint) {
    fs::path device = scratch_file("no_such_dir") / "lpt1.prn";
    test_support::ScopedEnv env("LAYERPLOT_PRINTER", device.string().c_str());
    platform::printer_unit_reset();
    EXPECT_FALSE(platform::printer_write(std::string("\x1b" "@")));
    EXPECT_FALSE(platform::printer_flush());
    platform::printer_unit_reset();
}

}  // namespace
