// The window's copy of the shown picture: after every update the window's
// pixels hold the visual page with the pointer, scaled and framed in black,
// as a fresh picture would; only the rows that changed are sent again.
#include "platform/window_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics_fixture.h"
#include "platform/mouse.h"
#include "platform/shown_picture.h"

namespace {

using platform::WindowRect;

// Window pixels in memory, in the layout X11 gives (0x00RRGGBB, rows padded).
struct MemoryWindow {
    std::vector<std::uint8_t> bytes;
    platform::WindowPixels pixels;
    MemoryWindow(int width, int height, int bytes_per_pixel = 4) {
        pixels.width = width;
        pixels.height = height;
        pixels.bytes_per_pixel = bytes_per_pixel;
        pixels.pitch = width * bytes_per_pixel + 8;
        bytes.assign(static_cast<std::size_t>(pixels.pitch) * height, 0xEE);
        pixels.pixels = bytes.data();
    }
};

// What the window must show: each window pixel inside the picture takes the
// mode's pixel under its centre, black outside it.
void expect_shows_picture(const platform::WindowPixels& w, const WindowRect& picture) {
    const platform::Framebuffer& fb = platform::framebuffer();
    std::vector<std::uint32_t> mode;
    platform::compose_shown_picture(mode, fb.width, fb.height);
    int wrong = 0;
    for (int y = 0; y < w.height; ++y) {
        for (int x = 0; x < w.width; ++x) {
            const bool in = x >= picture.x && x < picture.x + picture.w && y >= picture.y && y < picture.y + picture.h;
            const std::uint32_t want =
                in ? mode[static_cast<std::size_t>((2 * (y - picture.y) + 1) * fb.height / (2 * picture.h)) * fb.width +
                          (2 * (x - picture.x) + 1) * fb.width / (2 * picture.w)]
                   : 0;
            if (platform::window_pixel_rgb(w, x, y) != want && ++wrong <= 3)
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << std::hex
                              << platform::window_pixel_rgb(w, x, y) << ", not " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

std::vector<int> rows_of(const std::vector<WindowRect>& rects) {
    std::vector<int> rows;
    for (const WindowRect& r : rects) rows.insert(rows.end(), {r.x, r.y, r.w, r.h});
    return rows;
}

class WindowPicture : public ::testing::Test {
protected:
    void TearDown() override { platform::mouse_unit_reset(); }
};

TEST_F(WindowPicture, TheFirstUpdateDrawsTheWholeWindowAndAnUnchangedPageNothing) {
    graphics_test::open_mode(platform::VGA, platform::VGAHi);
    platform::setfillstyle(1, 4);
    platform::bar(10, 20, 300, 200);
    MemoryWindow window(700, 500);
    const WindowRect picture{30, 10, 640, 480};
    platform::WindowPicture shown;
    EXPECT_EQ(rows_of(platform::window_picture_update(shown, window.pixels, picture)), (std::vector<int>{0, 0, 700, 500}));
    expect_shows_picture(window.pixels, picture);
    EXPECT_TRUE(platform::window_picture_update(shown, window.pixels, picture).empty());
    platform::window_picture_forget(shown);
    EXPECT_EQ(rows_of(platform::window_picture_update(shown, window.pixels, picture)), (std::vector<int>{0, 0, 700, 500}));
}

// 320 x 200 shown 640 x 480: two window columns a pixel, and two or three
// window rows a mode row: rows 91..93 show mode row 38 (their centres lie
// at 91.5 / 2.4 = 38.1 .. 93.5 / 2.4 = 38.96), rows 89 and 90 row 37.
TEST_F(WindowPicture, OnlyTheWindowRowsOfChangedRowsAreSent) {
    graphics_test::open_mode(platform::CGA, platform::CGAC1);
    MemoryWindow window(640, 480);
    const WindowRect picture{0, 0, 640, 480};
    platform::WindowPicture shown;
    platform::window_picture_update(shown, window.pixels, picture);
    struct Case {
        std::vector<int> changed_rows;
        std::vector<int> rects;  // x, y, w, h of each
    };
    const Case cases[] = {
        {{38}, {0, 91, 640, 3}},
        {{37}, {0, 89, 640, 2}},
        {{0}, {0, 0, 640, 2}},
        {{199}, {0, 478, 640, 2}},
        {{37, 46}, {0, 89, 640, 24}},                 // eight unchanged rows between: one rectangle
        {{37, 47}, {0, 89, 640, 2, 0, 113, 640, 2}},  // nine between: two
    };
    int x = 0;
    for (const Case& c : cases) {
        x += 10;  // a pixel not drawn before, so that each row changes
        for (int row : c.changed_rows) platform::putpixel(x, row, 1);
        EXPECT_EQ(rows_of(platform::window_picture_update(shown, window.pixels, picture)), c.rects)
            << "row " << c.changed_rows[0];
        expect_shows_picture(window.pixels, picture);
    }
}

TEST_F(WindowPicture, ThePointerIsRedrawnWhereItWasAndWhereItIs) {
    graphics_test::open_mode(platform::VGA, platform::VGAHi);
    platform::setfillstyle(1, 2);
    platform::bar(0, 0, 639, 479);
    platform::mouse_set_screen(640, 480);
    platform::mouse_reset();
    platform::mouse_show();
    platform::mouse_feed_position(100, 50);
    MemoryWindow window(640, 480);
    const WindowRect picture{0, 0, 640, 480};
    platform::WindowPicture shown;
    platform::window_picture_update(shown, window.pixels, picture);
    expect_shows_picture(window.pixels, picture);
    platform::mouse_feed_position(300, 400);
    EXPECT_EQ(rows_of(platform::window_picture_update(shown, window.pixels, picture)),
              (std::vector<int>{0, 50, 640, 16, 0, 400, 640, 16}));
    expect_shows_picture(window.pixels, picture);
    platform::mouse_hide();
    EXPECT_EQ(rows_of(platform::window_picture_update(shown, window.pixels, picture)),
              (std::vector<int>{0, 400, 640, 16}));
    expect_shows_picture(window.pixels, picture);
}

// A new palette, another visual page, another place in the window: each
// shows the picture whole again, correct to the pixel.
TEST_F(WindowPicture, PaletteVisualPageAndPlaceChangesShowTheRightPicture) {
    graphics_test::open_mode(platform::EGA, platform::EGAHi);
    platform::setactivepage(1);
    platform::setfillstyle(1, 5);
    platform::bar(50, 60, 70, 80);
    platform::setactivepage(0);
    MemoryWindow window(1400, 1000);
    WindowRect picture{60, 20, 1280, 960};
    platform::WindowPicture shown;
    platform::window_picture_update(shown, window.pixels, picture);
    expect_shows_picture(window.pixels, picture);
    platform::setbkcolor(1);
    EXPECT_EQ(rows_of(platform::window_picture_update(shown, window.pixels, picture)), (std::vector<int>{0, 0, 1400, 1000}));
    expect_shows_picture(window.pixels, picture);
    platform::setvisualpage(1);
    platform::window_picture_update(shown, window.pixels, picture);
    expect_shows_picture(window.pixels, picture);
    picture = WindowRect{380, 260, 640, 480};
    platform::window_picture_update(shown, window.pixels, picture);
    expect_shows_picture(window.pixels, picture);
}

// Windows of other layouts: 16-bit 5-6-5, 24-bit, and 32-bit with alpha
// bits and red in the low byte; each pixel holds the colour in its own layout.
TEST_F(WindowPicture, OtherPixelLayoutsHoldTheColourInTheirOwnBits) {
    graphics_test::open_mode(platform::VGA, platform::VGAHi);
    platform::putpixel(0, 0, 2);   // 00AA00
    platform::putpixel(1, 0, 15);  // FFFFFF
    struct Layout {
        int bytes, red_shift, green_shift, blue_shift, red_loss, green_loss, blue_loss;
        std::uint32_t alpha;
        std::uint32_t green, white;  // the pixels' values
    };
    const Layout layouts[] = {
        {2, 11, 5, 0, 3, 2, 3, 0, 0xAAu >> 2 << 5, 0xFFFF},
        {3, 16, 8, 0, 0, 0, 0, 0, 0x00AA00, 0xFFFFFF},
        {4, 0, 8, 16, 0, 0, 0, 0xFF000000u, 0xFF00AA00u, 0xFFFFFFFFu},
    };
    for (const Layout& l : layouts) {
        MemoryWindow window(640, 480, l.bytes);
        platform::WindowPixels& w = window.pixels;
        w.red_shift = l.red_shift, w.green_shift = l.green_shift, w.blue_shift = l.blue_shift;
        w.red_loss = l.red_loss, w.green_loss = l.green_loss, w.blue_loss = l.blue_loss;
        w.alpha_mask = l.alpha;
        platform::WindowPicture shown;
        platform::window_picture_update(shown, w, WindowRect{0, 0, 640, 480});
        std::uint32_t green = 0, white = 0;
        std::memcpy(&green, window.bytes.data(), l.bytes);
        std::memcpy(&white, window.bytes.data() + l.bytes, l.bytes);
        EXPECT_EQ(green, l.green) << l.bytes << " bytes";
        EXPECT_EQ(white, l.white) << l.bytes << " bytes";
        if (l.bytes > 2) expect_shows_picture(w, WindowRect{0, 0, 640, 480});
    }
}

}  // namespace
