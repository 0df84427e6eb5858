// Reference pictures: decoded and compared exactly, written when missing or
// different so that the difference can be seen.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/framebuffer.h"
#include "platform/snapshot.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The folders are made first because a missing reference may also be the first one of its folder.
// A failed write is reported as a failure of its own and lets the caller run on.
void write_picture(const fs::path& file, const Picture& picture) {
    std::string error;
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(platform::write_png_rgb(file.string(), picture.width, picture.height, picture.rgb, error)) << error;
}

}  // namespace

Picture screen_picture() {
    const platform::Framebuffer& fb = platform::framebuffer();
    return {fb.width, fb.height, platform::visual_page_rgb()};
}

Picture read_picture(const std::string& png) {
    Picture picture;
    std::string error;
    if (!platform::read_png_rgb(png, picture.width, picture.height, picture.rgb, error)) {
        ADD_FAILURE() << error;
        // A fresh Picture, not the half-filled one: 0 by 0 with no pixels is the sign of a failed
        // read.
        return {};
    }
    return picture;
}

void expect_golden(const Picture& picture, const std::string& reference) {
    const fs::path golden = fs::path(LAYERPLOT_SOURCE_DIR) / reference;
    if (!fs::exists(golden)) {
        write_picture(golden, picture);
        ADD_FAILURE() << "wrote the missing reference " << reference;
        return;
    }
    Picture expected;
    std::string error;
    // ASSERT leaves only this function, so a test that loops over many pictures goes on to its
    // next one.
    ASSERT_TRUE(platform::read_png_rgb(golden.string(), expected.width, expected.height, expected.rgb, error))
        << error;
    // The sizes count too, since rgb is one flat row of pixels: 2 by 3 and 3 by 2 in one colour
    // hold the same six values.
    if (expected.width == picture.width && expected.height == picture.height && expected.rgb == picture.rgb) return;
    const fs::path actual = golden.parent_path() / (golden.stem().string() + "-ACTUAL.png");
    write_picture(actual, picture);
    ADD_FAILURE() << "the screen differs from " << reference << "; it is kept as " << actual.filename();
}

void expect_golden(const std::string& snapshot, const std::string& folder, const std::string& name) {
    const Picture picture = read_picture(snapshot);
    // The failure is already recorded. Going on could store an empty picture as the reference.
    if (picture.rgb.empty()) return;
    expect_golden(picture, "tests/" + folder + "/golden/" + name + ".png");
}

}  // namespace test_support
