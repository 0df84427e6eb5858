// Golden pictures: a snapshot compared with its reference PNG, pixel for
// pixel after decoding.
#pragma once

#include <string>

namespace test_support {

// Compares the PNG at snapshot with tests/FOLDER/golden/NAME.png. A missing
// reference is written and the test fails, so that it is looked at before it
// is committed; a different picture is kept beside it as NAME-ACTUAL.png.
void expect_golden(const std::string& snapshot, const std::string& folder, const std::string& name);

}  // namespace test_support
