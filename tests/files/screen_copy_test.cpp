// Screen copies: the screen under a full-screen dialog comes back pixel for
// pixel, and where no copy can be kept the screen is cleared instead and the
// menu is asked for again.
#include "files/screen_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "shell/menu_bar.h"
#include "ui/screen_metrics.h"

namespace {

struct ScreenCopyTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        platform::headless_start("", error);
        platform::reset_graphics();
        platform::heap_unit_reset();
        files::reset_screen_copy();
    }
    void TearDown() override {
        files::reset_screen_copy();
        platform::reset_graphics();
        platform::heap_unit_reset();
    }
};

void open(int driver, int mode) {
    platform::initgraph(driver, mode, "");
    ASSERT_EQ(platform::graphresult(), platform::grOk);
}

std::vector<std::uint8_t> visible_page() {
    const platform::Framebuffer& fb = platform::framebuffer();
    return fb.pages[fb.visual_page];
}

// Something in every colour of the mode, to the screen's edges.
void draw_picture() {
    const int w = platform::getmaxx(), h = platform::getmaxy();
    for (int c = 0; c <= platform::getmaxcolor(); ++c) {
        platform::setcolor(c);
        platform::line(0, c * 3, w, h - c * 5);
        platform::circle(w / 2, h / 2, 10 + 7 * c);
    }
    platform::putpixel(w, h, 1);
    platform::putpixel(0, 0, platform::getmaxcolor());
}

// What a dialog does to the screen while it runs.
void scribble() {
    platform::setfillstyle(platform::SOLID_FILL, 1);
    platform::bar(20, 20, platform::getmaxx() - 20, platform::getmaxy() - 20);
}

int lit(const std::vector<std::uint8_t>& page) {
    int n = 0;
    for (auto c : page) n += c != 0;
    return n;
}

TEST_F(ScreenCopyTest, TheScreenComesBackPixelForPixel) {
    struct Mode {
        int driver, mode;
    };
    for (Mode m : {Mode{platform::VGA, platform::VGAHi}, Mode{platform::CGA, platform::CGAHi},
                   Mode{platform::HercMono, platform::HercMonoHi}, Mode{platform::CGA, platform::CGAC1}}) {
        SCOPED_TRACE(m.driver * 100 + m.mode);
        open(m.driver, m.mode);
        draw_picture();
        const auto before = visible_page();
        const auto heap_before = platform::heap_in_use();
        files::save_screen();
        EXPECT_TRUE(files::screen_copy.screen_saved);
        scribble();
        files::restore_screen();
        EXPECT_EQ(visible_page(), before);
        EXPECT_FALSE(files::screen_copy.screen_saved);
        EXPECT_FALSE(ui::screen.menu_redraw_needed);
        EXPECT_EQ(platform::heap_in_use(), heap_before);  // the copy is given back
    }
}

TEST_F(ScreenCopyTest, WithoutACopyTheScreenIsClearedAndTheMenuAskedFor) {
    struct Case {
        const char* name;
        void (*limit)();
    };
    const Case cases[] = {
        // 640 x 480 in sixteen colours needs 153604 bytes, above one 64 KB block.
        {"image limit of 64 KB", [] { platform::set_image_limit(65536); }},
        {"heap short of the copy and its margin",
         [] { platform::set_heap_budget(platform::heap_in_use() + 153604 + 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(platform::VGA, platform::VGAHi);
        draw_picture();
        c.limit();
        const auto heap_before = platform::heap_in_use();
        files::save_screen();
        EXPECT_FALSE(files::screen_copy.screen_saved);
        EXPECT_EQ(platform::heap_in_use(), heap_before);
        scribble();
        files::restore_screen();
        EXPECT_TRUE(ui::screen.menu_redraw_needed);
        EXPECT_EQ(lit(visible_page()), 0);
        platform::set_image_limit(0);
        platform::heap_unit_reset();
    }
}

TEST_F(ScreenCopyTest, TheCopyNeedsMoreThanAHundredBytesToSpare) {
    open(platform::CGA, platform::CGAHi);
    // 640 x 200 in two colours: 4 bytes of header and 80 bytes a row.
    const std::int64_t size = 4 + 80 * 200;
    for (std::int64_t spare : {100, 101}) {
        SCOPED_TRACE(spare);
        platform::set_heap_budget(platform::heap_in_use() + size + spare);
        files::save_screen();
        EXPECT_EQ(files::screen_copy.screen_saved, spare > 100);
        EXPECT_EQ(files::screen_copy.copy.size, spare > 100 ? static_cast<std::size_t>(size) : 0u);
        files::restore_screen();
    }
}

}  // namespace
