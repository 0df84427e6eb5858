// The keyboard: keys as the classic (character, scan code) pair, a small
// type-ahead buffer filled by the host backend, the key test and the
// waiting read.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct KeyPress {
    std::uint8_t ch = 0;    // the character typed, 0 for keys without one
    std::uint8_t scan = 0;  // the PC scan code of the key
};

// PC scan codes the program tells keys apart by.
constexpr std::uint8_t SCAN_ESC = 1, SCAN_BACKSPACE = 14, SCAN_TAB = 15, SCAN_ENTER = 28,
                       SCAN_SPACE = 57, SCAN_F1 = 59, SCAN_F10 = 68, SCAN_HOME = 71,
                       SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_PAD5 = 76,
                       SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81,
                       SCAN_INS = 82, SCAN_DEL = 83;

// True when a key is waiting; lets the backend take in new input first.
bool key_waiting();

// True when a key is in the type-ahead buffer; takes in no new input, so a
// caller that has just polled the mouse asks the host only once.
bool key_buffered();

// Takes the next key, waiting for one when none is waiting.
KeyPress read_key_pair();

// Adds a key to the type-ahead buffer (used by the backends); a full buffer drops it.
void push_key(KeyPress key);

// Empties the type-ahead buffer.
void keyboard_unit_reset();

// The pair a PC keyboard gives for a character (scan 0 when no key types it).
KeyPress key_for_char(char ch);

// Translates an SDL key event (keycode, modifier state) to the pair a PC
// keyboard gives; nothing for keys that give no pair (Shift alone, etc).
std::optional<KeyPress> key_from_sdl(std::int32_t keycode, std::uint16_t mod);

}  // namespace platform
