// Pointer and keyboard input: the mouse driver's state as the program sees
// it (present or not, buttons, position in screen pixels), the cursor
// shapes, key reading as (character, scan code) pairs, and the beep.
#pragma once

#include <cstdint>

namespace ui {

// Scan codes the program tells keys apart by.
inline constexpr std::uint16_t SCAN_ESC = 1, SCAN_BACKSPACE = 14, SCAN_TAB = 15, SCAN_ENTER = 28, SCAN_SPACE = 57,
                               SCAN_F1 = 59, SCAN_F10 = 68, SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73,
                               SCAN_LEFT = 75, SCAN_PAD5 = 76, SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80,
                               SCAN_PGDN = 81, SCAN_INS = 82, SCAN_DEL = 83;

// Characters of the keys that have one.
inline constexpr std::uint8_t CHAR_BACKSPACE = 8, CHAR_TAB = 9, CHAR_ENTER = 13, CHAR_ESC = 27, CHAR_SPACE = 32;

struct PointerState {
    bool pointer_refused = false;  // the user said NOMOUSE
    bool pointer_present = false;  // a driver answered and the user did not refuse it
    std::uint16_t pointer_buttons = 0;
    std::uint16_t pointer_x = 0;  // screen pixels (halved from the driver's 640 in class 0)
    std::uint16_t pointer_y = 0;
    bool stop_keeps_input = false;  // key_or_click stops on a waiting key and leaves it waiting
};

extern PointerState pointer;

// Back to no pointer, nothing refused.
void reset_pointer_state();

// One driver request; all four values in and out. Halves the answered x in
// display class 0, where the driver counts 640 across.
void pointer_call(std::uint16_t& request, std::uint16_t& bx, std::uint16_t& cx, std::uint16_t& dx);

// Resets the driver and shows the pointer, unless the user refused it.
void init_pointer();
void hide_pointer();
void show_pointer();

// Reads buttons and position into pointer (nothing without a pointer).
void read_pointer();

// False without a pointer; else reads it and tells whether a button is down.
bool pointer_button_down();

// Places the pointer; the caller doubles x in display class 0.
void move_pointer(int x, int y);

void cursor_cross();
void cursor_underline();
void cursor_arrow();

// A key is waiting (does not read it).
bool key_pressed();

// The program waits for the user: each loop that waits for a key or the
// pointer calls this once a pass, after it has acted on what it already
// holds (a button still down, a key read) and before it looks for what
// comes next. A script gives its next line then, or at a blocking read_key,
// and at no other poll.
void await_input();

// Waits for one key and gives its character (0 for keys without one) and scan code.
void read_key(std::uint8_t& character, std::uint16_t& scan);

// Sets flag when a button is down or a key is waiting (reading and dropping
// that key); leaves it alone otherwise. Long loops call it to be interrupted;
// in the window it looks at most about once a millisecond. A batch run is
// never interrupted.
void key_or_click(bool& flag);

// A picture that a newer key makes stale stops on that key without taking
// it, so typed-ahead keys are not lost; buttons do not stop it at all (a
// drag holds one down the whole time). Restores the usual stop at false.
void set_stop_keeps_input(bool keep);

// Wheel notches turned since the last call (positive away from the user);
// 0 without a pointer.
int take_wheel();

// 440 Hz for 300 ms.
void beep();

// Waits until no button is down.
void wait_buttons_up();

}  // namespace ui
