// Every test starts on fresh units: before each test the platform (host and
// graphics included) and then every unit of the program are reset in
// start-up order.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "shell/units.h"
#include "support/headless_run.h"

namespace {

class FreshUnits : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        test_support::reset_platform();
        platform::reset_graphics();
        shell::reset_all_units();
    }
};

const bool fresh_units_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshUnits);
    return true;
}();

}  // namespace
