// Pointer and keys: interim bodies until the platform's mouse and keyboard
// are in place; no pointer, no keys.
#include "ui/pointer.h"

namespace ui {

PointerState pointer;

void reset_pointer_state() { pointer = PointerState{}; }
void pointer_call(std::uint16_t&, std::uint16_t&, std::uint16_t&, std::uint16_t&) {}
void init_pointer() { pointer.pointer_present = false; }
void hide_pointer() {}
void show_pointer() {}
void read_pointer() {}
bool pointer_button_down() { return false; }
void move_pointer(int, int) {}
void cursor_cross() {}
void cursor_underline() {}
void cursor_arrow() {}
bool key_pressed() { return false; }
void read_key(std::uint8_t& character, std::uint16_t& scan) { character = 0; scan = 0; }
void key_or_click(bool&) {}
void beep() {}
void wait_buttons_up() {}

}  // namespace ui
