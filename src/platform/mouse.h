// The mouse driver model: reset, the show/hide counter, buttons and
// position, set position and the graphics cursor shape from 16x16 masks.
// The position is in screen pixels; in a 320-wide mode the driver works in a
// 640-wide virtual space (x is doubled going out, halved coming in).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct MouseState {
    int x = 0;        // driver x (virtual 640-wide space in a 320-wide mode)
    int y = 0;
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Resets the driver: hidden (counter -1), centred, default arrow shape.
// True when a mouse is present; false when none is or it was refused.
bool mouse_reset();

// The driver's counter: show adds one up to 0 (shown at 0), hide takes one away.
void mouse_show();
void mouse_hide();
bool mouse_visible();

// Buttons and position as the driver reports them; lets the backend take in new input first.
MouseState mouse_read();

// Places the pointer (driver coordinates, clamped to the screen).
void mouse_set_position(int x, int y);

// 16 screen-mask words then 16 cursor-mask words, row 0 first, bit 15 leftmost.
void mouse_set_cursor(const std::uint16_t masks[32], int hot_x, int hot_y);

// Keeps the mouse absent (NOMOUSE): mouse_reset then answers false.
void mouse_set_absent(bool absent);

// The screen the pointer moves on (the host sets it when a mode opens).
void mouse_set_screen(int width_px, int height_px);

// For the backends: the pointer moved to screen pixel (x, y) / the buttons changed.
void mouse_feed_position(int x_px, int y_px);
void mouse_feed_buttons(int buttons);

// For the backends: a button went down / up. A press is reported by at least
// one mouse_read even when the button came up again before it.
void mouse_feed_press(int button_bit);
void mouse_feed_release(int button_bit);

// The wheel, beyond the driver's model: the backends add notches turned
// (positive away from the user); mouse_take_wheel gives the notches turned
// since it was last called and starts the count over.
void mouse_feed_wheel(int notches);
int mouse_take_wheel();

// What the backend needs to draw the cursor: where (screen pixels) and how.
struct MouseCursor {
    int x_px = 0, y_px = 0;
    int hot_x = 0, hot_y = 0;
    std::array<std::uint16_t, 32> masks{};
    bool visible = false;
    std::uint64_t generation = 0;  // bumped when anything of the cursor changes
};
const MouseCursor& mouse_cursor();

// Back to the state at start: present, hidden, default shape.
void mouse_unit_reset();

}  // namespace platform
