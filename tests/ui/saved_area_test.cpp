// Saved areas: what is covered comes back pixel for pixel, and an area is
// kept only when its image is valid and the heap holds it with room to spare.
#include "ui/saved_area.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/heap.h"
#include "support/open_screen.h"

namespace {

void draw_picture() {
    for (int k = 0; k < 160; ++k) {
        platform::setcolor(k % 16);
        platform::line(4 * k, 0, 639 - 4 * k, 479);
    }
}

TEST(SavedArea, WhatWasCoveredComesBack) {
    test_support::open_screen(platform::VGA, platform::VGAHi);
    draw_picture();
    const auto before = test_support::visual_page();
    ui::SavedArea area = ui::save_area(300, 200, 100, 50);  // corners in either order
    ASSERT_NE(area.image, nullptr);
    platform::setfillstyle(platform::SOLID_FILL, 4);
    platform::bar(100, 50, 300, 200);
    EXPECT_TRUE(ui::restore_area(area));
    EXPECT_EQ(test_support::visual_page(), before);
    EXPECT_EQ(area.image, nullptr);
    EXPECT_FALSE(ui::restore_area(area));
    EXPECT_EQ(platform::heap_in_use(), 0);
}

TEST(SavedArea, NothingIsKeptWithoutRoomOrAboveTheImageLimit) {
    test_support::open_screen(platform::VGA, platform::VGAHi);
    const std::int64_t size = static_cast<std::int64_t>(platform::imagesize(0, 0, 99, 99));
    platform::set_heap_budget(size + ui::SAVE_MARGIN);
    EXPECT_EQ(ui::save_area(0, 0, 99, 99).image, nullptr);
    platform::set_heap_budget(size + ui::SAVE_MARGIN + 1);
    ui::SavedArea kept = ui::save_area(0, 0, 99, 99);
    EXPECT_NE(kept.image, nullptr);
    ui::release_area(kept);

    platform::set_heap_budget(1 << 24);
    platform::set_image_limit(static_cast<std::size_t>(size) - 1);
    EXPECT_EQ(ui::save_area(0, 0, 99, 99).image, nullptr);
    EXPECT_EQ(platform::graphresult(), platform::grOk);  // the failure is not left pending
    platform::set_image_limit(0);
}

}  // namespace
