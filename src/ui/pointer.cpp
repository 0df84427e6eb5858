// Pointer and keys over the platform's mouse driver and keyboard. The
// pointer is optional: without one every pointer operation does nothing.
#include "ui/pointer.h"

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "ui/message_policy.h"
#include "ui/screen_metrics.h"

namespace ui {

PointerState pointer;

namespace {

// Driver requests.
constexpr std::uint16_t REQ_RESET = 0, REQ_SHOW = 1, REQ_HIDE = 2, REQ_READ = 3, REQ_SET_POSITION = 4,
                        REQ_SET_CURSOR = 9;

// Screen mask rows 0..15, then cursor mask rows 0..15; bit 15 is the leftmost pixel.
constexpr std::uint16_t CROSS_MASKS[32] = {
    0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF,
    0x0000, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF, 0xF0FF,
    0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100,
    0xFFFF, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100,
};
constexpr std::uint16_t UNDERLINE_MASKS[32] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF,
};
constexpr std::uint16_t ARROW_MASKS[32] = {
    0xFFFF, 0x3FFF, 0x3FFF, 0x0FFF, 0x0FFF, 0x03FF, 0x03FF, 0x00FF,
    0x003F, 0x003F, 0x03FF, 0x33FF, 0x33FF, 0xC3FF, 0xC3FF, 0xFFFF,
    0x0000, 0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00,
    0xFF00, 0xFF80, 0xF800, 0x8C00, 0x0C00, 0x0600, 0x0600, 0x0000,
};

// The masks handed to the next cursor request.
const std::uint16_t* cursor_masks = ARROW_MASKS;

void set_cursor(const std::uint16_t* masks) {
    if (!pointer.pointer_present) return;
    cursor_masks = masks;
    std::uint16_t request = REQ_SET_CURSOR, bx = 0, cx = 0, dx = 0;
    pointer_call(request, bx, cx, dx);
}

void driver_request(std::uint16_t code) {
    std::uint16_t request = code, bx = 0, cx = 0, dx = 0;
    pointer_call(request, bx, cx, dx);
}

}  // namespace

void reset_pointer_state() {
    pointer = PointerState{};
    cursor_masks = ARROW_MASKS;
}

void pointer_call(std::uint16_t& request, std::uint16_t& bx, std::uint16_t& cx, std::uint16_t& dx) {
    switch (request) {
        case REQ_RESET:
            request = platform::mouse_reset() ? 0xFFFF : 0;
            bx = 2;
            break;
        case REQ_SHOW: platform::mouse_show(); break;
        case REQ_HIDE: platform::mouse_hide(); break;
        case REQ_READ: {
            const platform::MouseState state = platform::mouse_read();
            bx = static_cast<std::uint16_t>(state.buttons);
            cx = static_cast<std::uint16_t>(state.x);
            dx = static_cast<std::uint16_t>(state.y);
            break;
        }
        case REQ_SET_POSITION: platform::mouse_set_position(cx, dx); break;
        case REQ_SET_CURSOR: platform::mouse_set_cursor(cursor_masks, bx, cx); break;
        default: break;
    }
    // The driver counts 640 across in the 320-pixel mode.
    if (screen.display_class == CLASS_CGA_LOW) cx = static_cast<std::uint16_t>(cx / 2);
}

void init_pointer() {
    if (pointer.pointer_refused) {
        pointer.pointer_present = false;
        return;
    }
    std::uint16_t request = REQ_RESET, bx = 0, cx = 0, dx = 0;
    pointer_call(request, bx, cx, dx);
    pointer.pointer_present = request != 0;
    driver_request(REQ_SHOW);
}

void hide_pointer() {
    if (pointer.pointer_present) driver_request(REQ_HIDE);
}

void show_pointer() {
    if (pointer.pointer_present) driver_request(REQ_SHOW);
}

void read_pointer() {
    if (!pointer.pointer_present) return;
    std::uint16_t request = REQ_READ, bx = 0, cx = 0, dx = 0;
    pointer_call(request, bx, cx, dx);
    pointer.pointer_buttons = bx;
    pointer.pointer_x = cx;
    pointer.pointer_y = dx;
}

bool pointer_button_down() {
    if (!pointer.pointer_present) return false;
    read_pointer();
    return pointer.pointer_buttons != 0;
}

void move_pointer(int x, int y) {
    if (!pointer.pointer_present) return;
    std::uint16_t request = REQ_SET_POSITION, bx = 0;
    std::uint16_t cx = static_cast<std::uint16_t>(x), dx = static_cast<std::uint16_t>(y);
    pointer_call(request, bx, cx, dx);
}

void cursor_cross() { set_cursor(CROSS_MASKS); }
void cursor_underline() { set_cursor(UNDERLINE_MASKS); }
void cursor_arrow() { set_cursor(ARROW_MASKS); }

bool key_pressed() { return platform::key_waiting(); }

void await_input() { platform::host_await_input(); }

void read_key(std::uint8_t& character, std::uint16_t& scan) {
    const platform::KeyPress key = platform::read_key_pair();
    character = key.ch;
    scan = key.scan;
}

// At most one look at the host per call, and in the window only when one is
// due: the mouse read takes in new input and the keys are then read from the
// buffer, so a drawing loop that calls this between its steps never looks
// idle to a script.
void key_or_click(bool& flag) {
    if (batch_messages() || !platform::stop_check_due()) return;
    if (pointer.stop_keeps_input) {
        if (platform::key_waiting()) flag = true;
        return;
    }
    bool key_waiting = false;
    if (pointer.pointer_present) {
        if (pointer_button_down()) flag = true;
        key_waiting = platform::key_buffered();
    } else {
        key_waiting = platform::key_waiting();
    }
    if (!key_waiting) return;
    std::uint8_t character = 0;
    std::uint16_t scan = 0;
    read_key(character, scan);
    flag = true;
}

void set_stop_keeps_input(bool keep) { pointer.stop_keeps_input = keep; }

int take_wheel() { return pointer.pointer_present ? platform::mouse_take_wheel() : 0; }

void beep() {
    platform::sound(440);
    platform::delay(300);
    platform::nosound();
}

void wait_buttons_up() {
    while (pointer_button_down()) await_input();
}

}  // namespace ui
