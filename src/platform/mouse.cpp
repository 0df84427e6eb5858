// The mouse driver model: present or refused, the show/hide counter, the
// buttons and position the backend feeds in, and the cursor shape.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/host_backend.h"

namespace platform {

namespace {

// The driver's default arrow: screen mask rows then cursor mask rows.
constexpr std::array<std::uint16_t, 32> DEFAULT_ARROW = {
    0xFFFF, 0x3FFF, 0x3FFF, 0x0FFF, 0x0FFF, 0x03FF, 0x03FF, 0x00FF,
    0x003F, 0x003F, 0x03FF, 0x33FF, 0x33FF, 0xC3FF, 0xC3FF, 0xFFFF,
    0x0000, 0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00,
    0xFF00, 0xFF80, 0xF800, 0x8C00, 0x0C00, 0x0600, 0x0600, 0x0000,
};

struct MouseUnit {
    bool absent = false;
    // Stays at or below 0: the cursor shows only at 0, and each hide beyond the first needs a show
    // of its own.
    int counter = -1;
    int width_px = 640;
    int height_px = 480;
    int buttons = 0;
    int unseen_presses = 0;    // pressed since the last read
    int pending_releases = 0;  // released before their press was read
    int wheel_notches = 0;     // turned since the last mouse_take_wheel
    MouseCursor cursor{0, 0, 0, 0, DEFAULT_ARROW, false, 0};
};
MouseUnit mouse;

// In a 320-wide mode the driver's x space is twice the screen's.
int x_scale() { return mouse.width_px == 320 ? 2 : 1; }

// Must follow every change to absent, counter or the cursor's fields, since visible is derived
// here and generation tells of the change.
void cursor_changed() {
    mouse.cursor.visible = !mouse.absent && mouse.counter == 0;
    ++mouse.cursor.generation;
}

void place(int x_px, int y_px) {
    mouse.cursor.x_px = std::clamp(x_px, 0, mouse.width_px - 1);
    mouse.cursor.y_px = std::clamp(y_px, 0, mouse.height_px - 1);
    cursor_changed();
}

}  // namespace

// Buttons, presses not yet read and wheel notches survive a reset; with the mouse absent nothing
// changes at all.
bool mouse_reset() {
    if (mouse.absent) return false;
    mouse.counter = -1;
    mouse.cursor.masks = DEFAULT_ARROW;
    mouse.cursor.hot_x = 0;
    mouse.cursor.hot_y = 0;
    place(mouse.width_px / 2, mouse.height_px / 2);
    return true;
}

void mouse_show() {
    if (mouse.counter < 0) ++mouse.counter;
    cursor_changed();
}

void mouse_hide() {
    --mouse.counter;
    cursor_changed();
}

bool mouse_visible() { return mouse.cursor.visible; }

MouseState mouse_read() {
    host_poll(false);
    if (mouse.absent) return MouseState{};
    // Copied before the held releases are applied: a left click made wholly between two reads
    // gives buttons 1 here, and 0 at the next read.
    MouseState state{mouse.cursor.x_px * x_scale(), mouse.cursor.y_px, mouse.buttons};
    mouse.buttons &= ~mouse.pending_releases;
    mouse.pending_releases = 0;
    mouse.unseen_presses = 0;
    return state;
}

void mouse_set_position(int x, int y) {
    if (mouse.absent) return;
    // In a 320-wide mode driver x 639 becomes pixel 319; the host pointer is then warped to the
    // clamped place, not the one asked for.
    place(x / x_scale(), y);
    host_warp_pointer(mouse.cursor.x_px, mouse.cursor.y_px);
}

void mouse_set_cursor(const std::uint16_t masks[32], int hot_x, int hot_y) {
    std::copy(masks, masks + 32, mouse.cursor.masks.begin());
    mouse.cursor.hot_x = hot_x;
    mouse.cursor.hot_y = hot_y;
    cursor_changed();
}

void mouse_set_absent(bool absent) {
    mouse.absent = absent;
    cursor_changed();
}

void mouse_set_screen(int width_px, int height_px) {
    // At least 1, because std::clamp in place needs an upper bound not below 0.
    mouse.width_px = std::max(width_px, 1);
    mouse.height_px = std::max(height_px, 1);
    // Pulls a pointer left outside a smaller screen back to its edge.
    place(mouse.cursor.x_px, mouse.cursor.y_px);
}

void mouse_feed_position(int x_px, int y_px) { place(x_px, y_px); }

void mouse_feed_buttons(int buttons) { mouse.buttons = buttons; }

void mouse_feed_press(int button_bit) {
    mouse.buttons |= button_bit;
    mouse.unseen_presses |= button_bit;
    // Pressed again before a read: the earlier release is dropped, or the read would clear a
    // button that is still down.
    mouse.pending_releases &= ~button_bit;
}

void mouse_feed_release(int button_bit) {
    // The release waits for mouse_read only while its press is unread; otherwise the bit clears at
    // once.
    if ((mouse.unseen_presses & button_bit) != 0) mouse.pending_releases |= button_bit;
    else mouse.buttons &= ~button_bit;
}

void mouse_feed_wheel(int notches) {
    if (!mouse.absent) mouse.wheel_notches += notches;
}

int mouse_take_wheel() {
    host_poll(false);
    // Opposite turns cancel: 3 and -1 fed since the last call give 2.
    const int notches = mouse.wheel_notches;
    mouse.wheel_notches = 0;
    return notches;
}

// The reference is to the live state, so it shows later changes; copy it to keep a snapshot.
const MouseCursor& mouse_cursor() { return mouse.cursor; }

// The screen size also returns to 640 by 480.
void mouse_unit_reset() { mouse = MouseUnit{}; }

}  // namespace platform
