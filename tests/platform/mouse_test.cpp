// The mouse driver model: presence, the show/hide counter, positions in the
// 320-wide mode, set position and cursor shapes.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace {

// Feeds made-up pointer, button and wheel events into the mouse driver model and checks what a
// polling program reads back. The model keeps its state between calls, so the fixture starts
// headless polling before each test and resets the platform afterwards. Where the screen size
// matters it is set before the reset, because the reset centres the pointer on that screen. Events
// fed after that show up in the next read.
class Mouse : public ::testing::Test {
protected:
    void SetUp() override { test_support::start_headless_polling(); }
    void TearDown() override { test_support::reset_platform(); }
};

TEST_F(Mouse, ResetAnswersPresentAndLeavesThePointerHidden) {
    EXPECT_TRUE(platform::mouse_reset());
    EXPECT_FALSE(platform::mouse_visible());
    platform::mouse_show();
    EXPECT_TRUE(platform::mouse_visible());
}

TEST_F(Mouse, ShowAndHideNestAsTheDriverCounts) {
    platform::mouse_reset();
    platform::mouse_show();
    platform::mouse_show();  // stays at 0: one hide hides again
    platform::mouse_hide();
    EXPECT_FALSE(platform::mouse_visible());
    // The second hide takes the counter from -1 to -2, so the first show only reaches -1 and the
    // pointer stays hidden; the second show reaches 0.
    platform::mouse_hide();
    platform::mouse_show();
    EXPECT_FALSE(platform::mouse_visible());
    platform::mouse_show();
    EXPECT_TRUE(platform::mouse_visible());
}

TEST_F(Mouse, RefusedMouseIsAbsent) {
    platform::mouse_set_absent(true);
    EXPECT_FALSE(platform::mouse_reset());
    platform::mouse_show();
    EXPECT_FALSE(platform::mouse_visible());
    // The fed values are nonzero, so the zeros read below show that an absent mouse drops events
    // rather than storing them.
    platform::mouse_feed_position(10, 20);
    platform::mouse_feed_buttons(1);
    platform::MouseState s = platform::mouse_read();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.buttons, 0);
}

TEST_F(Mouse, ReportsPositionAndButtons) {
    platform::mouse_set_screen(640, 480);
    platform::mouse_reset();
    platform::mouse_feed_position(100, 200);
    platform::mouse_feed_buttons(2);
    platform::MouseState s = platform::mouse_read();
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(s.buttons, 2);
    platform::mouse_feed_position(5000, -3);  // clamped to the screen
    s = platform::mouse_read();
    EXPECT_EQ(s.x, 639);
    EXPECT_EQ(s.y, 0);
}

TEST_F(Mouse, WheelNotchesAddUpUntilTaken) {
    platform::mouse_reset();
    EXPECT_EQ(platform::mouse_take_wheel(), 0);
    platform::mouse_feed_wheel(2);
    platform::mouse_feed_wheel(-3);
    platform::mouse_feed_wheel(4);
    // 2 - 3 + 4 leaves 3: opposite notches cancel out while they wait to be taken.
    EXPECT_EQ(platform::mouse_take_wheel(), 3);
    EXPECT_EQ(platform::mouse_take_wheel(), 0) << "taking starts the count over";
    platform::mouse_set_absent(true);
    platform::mouse_feed_wheel(5);
    EXPECT_EQ(platform::mouse_take_wheel(), 0) << "no mouse, no wheel";
    platform::mouse_set_absent(false);
}

TEST_F(Mouse, NarrowModeWorksInA640WideSpace) {
    platform::mouse_set_screen(320, 200);
    platform::mouse_reset();
    platform::mouse_feed_position(319, 199);
    EXPECT_EQ(platform::mouse_read().x, 638);  // the caller halves it to 319
    // The position is given in the doubled space across but in plain pixels down: 200 lands on
    // pixel 100, while 50 stays 50.
    platform::mouse_set_position(2 * 100, 50);
    EXPECT_EQ(platform::mouse_cursor().x_px, 100);
    EXPECT_EQ(platform::mouse_read().x, 200);
    EXPECT_EQ(platform::mouse_read().y, 50);
}

TEST_F(Mouse, ResetCentresAndPutsTheArrowBack) {
    platform::mouse_set_screen(640, 350);
    // The first 16 words are the screen mask and the last 16 the cursor mask, one word a row. Bit
    // 15 is the leftmost column, so 0x0100 lights column 7; together with the full row 8 this
    // makes a cross whose centre is the hot spot (7, 8).
    std::uint16_t cross[32];
    for (int i = 0; i < 16; ++i) {
        cross[i] = i == 8 ? 0x0000 : 0xF0FF;
        cross[16 + i] = i == 8 ? 0xFFFF : 0x0100;
    }
    platform::mouse_set_cursor(cross, 7, 8);
    EXPECT_EQ(platform::mouse_cursor().masks[8], 0x0000);
    EXPECT_EQ(platform::mouse_cursor().masks[24], 0xFFFF);
    EXPECT_EQ(platform::mouse_cursor().hot_x, 7);
    platform::mouse_reset();
    const platform::MouseCursor& c = platform::mouse_cursor();
    // The centre is half of each screen dimension: 640 / 2 = 320 and 350 / 2 = 175.
    EXPECT_EQ(c.x_px, 320);
    EXPECT_EQ(c.y_px, 175);
    EXPECT_EQ(c.hot_x, 0);
    EXPECT_EQ(c.masks[1], 0x3FFF);   // the arrow's second screen-mask row
    EXPECT_EQ(c.masks[17], 0x8000);  // and its second cursor-mask row
}

}  // namespace

namespace {

TEST_F(Mouse, AQuickClickIsSeenDownOnceBeforeItIsUp) {
    platform::mouse_reset();
    platform::mouse_feed_press(1);
    platform::mouse_feed_release(1);  // both before the program looked
    // The press is held back for one read although the button is already up; without that, a click
    // shorter than the polling interval would be lost.
    EXPECT_EQ(platform::mouse_read().buttons, 1);
    EXPECT_EQ(platform::mouse_read().buttons, 0);
    platform::mouse_feed_press(2);
    EXPECT_EQ(platform::mouse_read().buttons, 2);
    EXPECT_EQ(platform::mouse_read().buttons, 2);  // still held
    platform::mouse_feed_release(2);
    EXPECT_EQ(platform::mouse_read().buttons, 0);
}

}  // namespace
