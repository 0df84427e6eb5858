// The keyboard: keys as the classic (character, scan code) pair, a small
// type-ahead buffer filled by the host backend, the key test and the
// waiting read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// A browser's key event (its key and code words, as KeyboardEvent gives
// them) with the modifiers held.
struct BrowserKey {
    std::string key;   // "a", "A", "Enter", "ArrowUp", "F5", "7", "Home", ...
    std::string code;  // the key's place: "KeyA", "Numpad7", "NumpadEnter", ...
    bool shift = false, ctrl = false, alt = false, num_lock = false;
};

// Translates a browser key event to the pair a PC keyboard gives, through
// the same table as SDL's events: a character key types the character the
// user's layout gives; nothing for keys that give no pair.
std::optional<KeyPress> key_from_browser(const BrowserKey& event);

}  // namespace platform
