// Pointer and keys: the refused pointer, the halved x of the 320-pixel mode,
// key_or_click, arrow keys as pairs, the cursor shapes and the beep.
#include "ui/pointer.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace {

// The refusal is set once the screen is open, and init_pointer is run again to act on it. The
// second run sets no refusal and expects the pointer present, so the first one must not carry
// over.
TEST(Pointer, RefusedPointerStaysOffThoughADriverAnswers) {
    test_support::run_headless("", [] {
        test_support::open_screen();
        ui::pointer.pointer_refused = true;
        ui::init_pointer();
        // A press is fed to the driver so that the false below comes from the refusal and not from
        // an idle button.
        platform::mouse_feed_buttons(1);
        EXPECT_FALSE(ui::pointer.pointer_present);
        EXPECT_FALSE(ui::pointer_button_down());
    });
    test_support::run_headless("", [] {
        test_support::open_screen();
        EXPECT_TRUE(ui::pointer.pointer_present);
        platform::mouse_feed_buttons(1);
        EXPECT_TRUE(ui::pointer_button_down());
    });
}

TEST(Pointer, TheNarrowModeReportsScreenPixels) {
    struct Case {
        int driver, mode, x_px, x_reported;
    };
    // In the 320-pixel mode the driver's x is twice the screen's, so 319 left unhalved would come
    // back as 638. The VGA case shows that the wide mode is not halved.
    for (const Case test : {Case{platform::CGA, platform::CGAC1, 319, 319}, Case{platform::CGA, platform::CGAC1, 160, 160},
                            Case{platform::VGA, platform::VGAHi, 639, 639}}) {
        SCOPED_TRACE(test.x_px);
        test_support::run_headless("", [&] {
            test_support::open_screen(test.driver, test.mode);
            platform::mouse_feed_position(test.x_px, 100);
            ui::read_pointer();
            EXPECT_EQ(ui::pointer.pointer_x, test.x_reported);
            EXPECT_EQ(ui::pointer.pointer_y, 100);
        });
    }
}

TEST(Pointer, MovePointerTakesDriverCoordinates) {
    test_support::run_headless("", [] {
        test_support::open_screen(platform::CGA, platform::CGAC1);
        ui::move_pointer(2 * 100, 50);  // the caller doubles x in the narrow mode
        ui::read_pointer();
        // Driver x 200 is halved to 100 on reading, while y is scaled neither on the way in nor on
        // the way out.
        EXPECT_EQ(ui::pointer.pointer_x, 100);
        EXPECT_EQ(ui::pointer.pointer_y, 50);
    });
}

// key_or_click raises the flag but does not lower it, so a caller that loops on it must clear it
// first, as done here between the key and the click.
TEST(Pointer, KeyOrClickReportsAndDropsAKey) {
    test_support::run_headless("", [] {
        test_support::open_screen();
        bool flag = false;
        ui::key_or_click(flag);
        EXPECT_FALSE(flag) << "nothing pressed";
        platform::push_key({'d', 32});
        ui::key_or_click(flag);
        EXPECT_TRUE(flag);
        EXPECT_FALSE(platform::key_waiting()) << "the key was read and dropped";
        flag = false;
        platform::mouse_feed_buttons(1);
        ui::key_or_click(flag);
        EXPECT_TRUE(flag);
        platform::mouse_feed_buttons(0);
        ui::key_or_click(flag);
        EXPECT_TRUE(flag) << "left alone when nothing is pressed";
    });
}

TEST(Pointer, ArrowsArriveWithoutACharacter) {
    struct Case {
        const char* name;
        std::uint16_t scan;
    };
    for (const Case test : {Case{"Up", 72}, Case{"Down", 80}, Case{"Left", 75}, Case{"Right", 77}}) {
        SCOPED_TRACE(test.name);
        // 99 is a value that no arrow gives, so a 0 afterwards shows that read_key wrote it; scan
        // starts at 0, which matches no case.
        std::uint8_t character = 99;
        std::uint16_t scan = 0;
        test_support::run_headless(std::string("key ") + test.name, [&] { ui::read_key(character, scan); });
        EXPECT_EQ(character, 0);
        EXPECT_EQ(scan, test.scan);
    }
}

// Builds the 32 words of a cursor: 16 screen masks, then 16 cursor masks, one for each row, with
// the same row special in both halves. For special_row = 8 those are words 8 and 24.
std::array<std::uint16_t, 32> masks_from(std::uint16_t screen, std::uint16_t screen_special, int special_row,
                                         std::uint16_t cursor, std::uint16_t cursor_special) {
    std::array<std::uint16_t, 32> masks{};
    for (int row = 0; row < 16; ++row) {
        masks[row] = row == special_row ? screen_special : screen;
        masks[16 + row] = row == special_row ? cursor_special : cursor;
    }
    return masks;
}

TEST(Pointer, CursorShapes) {
    test_support::run_headless("", [] {
        test_support::open_screen();
        ui::cursor_cross();
        EXPECT_EQ(platform::mouse_cursor().masks, masks_from(0xF0FF, 0x0000, 8, 0x0100, 0xFFFF));
        ui::cursor_underline();
        EXPECT_EQ(platform::mouse_cursor().masks, masks_from(0xFFFF, 0x0000, 15, 0x0000, 0xFFFF));
        ui::cursor_arrow();
        // The arrow is only sampled: word 1 is its second screen row and word 25 its tenth cursor
        // row.
        EXPECT_EQ(platform::mouse_cursor().masks[1], 0x3FFF);
        EXPECT_EQ(platform::mouse_cursor().masks[16 + 9], 0xFF80);
        EXPECT_EQ(platform::mouse_cursor().hot_x, 0);
    });
}

TEST(Pointer, BeepIs440HertzFor300Milliseconds) {
    test_support::run_headless("", [] {
        // Tones from earlier tests are dropped here, so a size of 1 below means that beep played a
        // single tone.
        platform::clear_tone_record();
        ui::beep();
    });
    ASSERT_EQ(platform::tone_record().size(), 1u);
    EXPECT_EQ(platform::tone_record()[0].hz, 440);
    EXPECT_EQ(platform::tone_record()[0].duration_ms, 300);
}

}  // namespace
