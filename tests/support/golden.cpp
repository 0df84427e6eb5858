// Golden pictures compared as decoded pixels.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/snapshot.h"

namespace test_support {

void expect_golden(const std::string& snapshot, const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path golden_dir = fs::path(LAYERPLOT_SOURCE_DIR) / "tests" / folder / "golden";
    const fs::path golden = golden_dir / (name + ".png");
    int w = 0, h = 0;
    std::vector<std::uint32_t> actual;
    std::string error;
    ASSERT_TRUE(platform::read_png_rgb(snapshot, w, h, actual, error)) << error;
    auto keep = [&](const fs::path& to) {
        fs::create_directories(to.parent_path());
        ASSERT_TRUE(platform::write_png_rgb(to.string(), w, h, actual, error)) << error;
    };
    if (!fs::exists(golden)) {
        keep(golden);
        FAIL() << "wrote the missing reference " << golden.filename();
    }
    int gw = 0, gh = 0;
    std::vector<std::uint32_t> expected;
    ASSERT_TRUE(platform::read_png_rgb(golden.string(), gw, gh, expected, error)) << error;
    if (gw != w || gh != h || expected != actual) {
        keep(golden_dir / (name + "-ACTUAL.png"));
        ADD_FAILURE() << "the screen differs from " << golden.filename();
    }
}

}  // namespace test_support
