// Scratch folders under the build folder, named for the build and the test.
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include "platform/real.h"

namespace test_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(REAL_IS_48 ? "48_" : "87_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests
    path_ = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

}  // namespace test_support
