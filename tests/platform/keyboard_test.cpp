// Key pairs from SDL key events, the type-ahead buffer and the key for a character.
#include "platform/keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace {

// A row gives the SDL key and modifier state that go in and the character and scan code that must
// come out. A ch of 0 means the key types no character, and the program then tells keys apart by
// scan alone: Up is 0 with 72, Down 0 with 80.
struct KeyCase {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
    int ch;
    int scan;
};

// Expected pairs are those of a PC keyboard with a US layout.
const KeyCase KEY_CASES[] = {
    {"a", SDLK_a, KMOD_NONE, 'a', 30},
    {"Shift a", SDLK_a, KMOD_LSHIFT, 'A', 30},
    {"Caps a", SDLK_a, KMOD_CAPS, 'A', 30},
    {"Caps Shift a", SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a', 30},
    {"z", SDLK_z, KMOD_NONE, 'z', 44},
    {"Ctrl c", SDLK_c, KMOD_LCTRL, 3, 46},
    {"Alt x", SDLK_x, KMOD_LALT, 0, 45},
    {"main 5", SDLK_5, KMOD_NONE, '5', 6},
    {"Shift 1", SDLK_1, KMOD_LSHIFT, '!', 2},
    {"Shift 6", SDLK_6, KMOD_LSHIFT, '^', 7},
    {"Shift =", SDLK_EQUALS, KMOD_LSHIFT, '+', 13},
    {"Shift /", SDLK_SLASH, KMOD_LSHIFT, '?', 53},
    {"Shift '", SDLK_QUOTE, KMOD_LSHIFT, '"', 40},
    {"Caps 1", SDLK_1, KMOD_CAPS, '1', 2},
    {"-", SDLK_MINUS, KMOD_NONE, '-', 12},
    {"Up", SDLK_UP, KMOD_NONE, 0, 72},
    {"Down", SDLK_DOWN, KMOD_NONE, 0, 80},
    {"Left", SDLK_LEFT, KMOD_NONE, 0, 75},
    {"Right", SDLK_RIGHT, KMOD_NONE, 0, 77},
    {"Home", SDLK_HOME, KMOD_NONE, 0, 71},
    {"End", SDLK_END, KMOD_NONE, 0, 79},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, 0, 73},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, 0, 81},
    {"Ins", SDLK_INSERT, KMOD_NONE, 0, 82},
    {"Del", SDLK_DELETE, KMOD_NONE, 0, 83},
    {"F1", SDLK_F1, KMOD_NONE, 0, 59},
    {"F10", SDLK_F10, KMOD_NONE, 0, 68},
    {"Shift F1", SDLK_F1, KMOD_LSHIFT, 0, 84},
    {"Enter", SDLK_RETURN, KMOD_NONE, 13, 28},
    {"pad Enter", SDLK_KP_ENTER, KMOD_NUM, 13, 28},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, 27, 1},
    {"Tab", SDLK_TAB, KMOD_NONE, 9, 15},
    {"Shift Tab", SDLK_TAB, KMOD_LSHIFT, 0, 15},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, 8, 14},
    {"Space", SDLK_SPACE, KMOD_LSHIFT, ' ', 57},
    {"pad 8 Num Lock off", SDLK_KP_8, KMOD_NONE, 0, 72},
    {"pad 8 Num Lock on", SDLK_KP_8, KMOD_NUM, '8', 72},
    {"pad 8 Num Lock on, Shift", SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, 0, 72},
    {"pad 8 Num Lock off, Shift", SDLK_KP_8, KMOD_LSHIFT, '8', 72},
    {"pad 5 Num Lock off", SDLK_KP_5, KMOD_NONE, 0, 76},
    {"pad 5 Num Lock on", SDLK_KP_5, KMOD_NUM, '5', 76},
    {"pad 0 Num Lock on", SDLK_KP_0, KMOD_NUM, '0', 82},
    {"pad . Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, 0, 83},
    {"pad . Num Lock on", SDLK_KP_PERIOD, KMOD_NUM, '.', 83},
    {"pad 1 Num Lock on", SDLK_KP_1, KMOD_NUM, '1', 79},
    {"pad -", SDLK_KP_MINUS, KMOD_NONE, '-', 74},
    {"pad +", SDLK_KP_PLUS, KMOD_NUM, '+', 78},
};

// The rows pin how modifiers combine. Caps Lock and Shift cancel out on letters, and Caps Lock
// leaves digits alone. Num Lock and Shift cancel out on the keypad, so pad 8 types '8' with
// exactly one of them and is the Up arrow with both or neither. Ctrl turns a letter into its place
// in the alphabet, c into 3, and Alt clears the character but keeps the scan code. A missing pair
// stops the test before it is dereferenced; a wrong number lets the remaining rows run.
TEST(KeyFromSdl, GivesThePcPair) {
    for (const KeyCase& c : KEY_CASES) {
        auto key = platform::key_from_sdl(c.sym, c.mod);
        ASSERT_TRUE(key.has_value()) << c.what;
        EXPECT_EQ(key->ch, c.ch) << c.what;
        EXPECT_EQ(key->scan, c.scan) << c.what;
    }
}

// The result is empty rather than a pair of zeros, so a caller can tell that there is no key to
// pass on.
TEST(KeyFromSdl, ModifierKeysAloneGiveNothing) {
    for (SDL_Keycode sym : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR})
        EXPECT_FALSE(platform::key_from_sdl(sym, KMOD_NONE).has_value()) << sym;
}

// The event is filled by position: the key word, the code word, then flags for Shift, Ctrl, Alt
// and Num Lock. Rows leave off the trailing flags they do not need, so a new field in the middle
// would silently shift the meaning of these rows.
struct BrowserCase {
    const char* what;
    platform::BrowserKey event;
    int ch;
    int scan;
};

// Browser key and code words as Chromium and Firefox give them; the pairs
// are those of the same keys on a PC keyboard with a US layout.
const BrowserCase BROWSER_CASES[] = {
    {"a", {"a", "KeyA"}, 'a', 30},
    {"Shift a", {"A", "KeyA", true}, 'A', 30},
    {"Shift 1", {"!", "Digit1", true}, '!', 2},
    {"tilde", {"~", "Backquote", true}, '~', 41},
    {"another layout's z on the y key", {"z", "KeyY"}, 'z', 44},
    {"a layout's letter the US keys lack, on the a key", {"q", "KeyA"}, 'q', 16},
    {"Ctrl c", {"c", "KeyC", false, true}, 3, 46},
    {"Ctrl Shift C", {"C", "KeyC", true, true}, 3, 46},
    {"Alt x", {"x", "KeyX", false, false, true}, 0, 45},
    {"Space", {" ", "Space"}, ' ', 57},
    {"Enter", {"Enter", "Enter"}, 13, 28},
    {"Esc", {"Escape", "Escape"}, 27, 1},
    {"Tab", {"Tab", "Tab"}, 9, 15},
    {"Shift Tab", {"Tab", "Tab", true}, 0, 15},
    {"Backspace", {"Backspace", "Backspace"}, 8, 14},
    {"Up", {"ArrowUp", "ArrowUp"}, 0, 72},
    {"Right", {"ArrowRight", "ArrowRight"}, 0, 77},
    {"PgDn", {"PageDown", "PageDown"}, 0, 81},
    {"Del", {"Delete", "Delete"}, 0, 83},
    {"F1", {"F1", "F1"}, 0, 59},
    {"F9", {"F9", "F9"}, 0, 67},
    {"Shift F1", {"F1", "F1", true}, 0, 84},
    {"Ctrl F2", {"F2", "F2", false, true}, 0, 95},
    {"pad 8 Num Lock on", {"8", "Numpad8", false, false, false, true}, '8', 72},
    {"pad 8 Num Lock off", {"ArrowUp", "Numpad8"}, 0, 72},
    {"pad 5 Num Lock off", {"Clear", "Numpad5"}, 0, 76},
    {"pad . Num Lock on", {".", "NumpadDecimal", false, false, false, true}, '.', 83},
    {"pad Enter", {"Enter", "NumpadEnter"}, 13, 28},
    {"pad -", {"-", "NumpadSubtract", false, false, false, true}, '-', 74},
};

// For letters the typed character decides the scan code, not the physical key: z typed on KeyY
// gives 44, the scan code of z. On the keypad the code word is needed as well, since "8" from
// Numpad8 must give 72 and not the scan code of the 8 in the main row.
TEST(KeyFromBrowser, GivesThePcPair) {
    for (const BrowserCase& c : BROWSER_CASES) {
        auto key = platform::key_from_browser(c.event);
        ASSERT_TRUE(key.has_value()) << c.what;
        EXPECT_EQ(key->ch, c.ch) << c.what;
        EXPECT_EQ(key->scan, c.scan) << c.what;
    }
}

// Words longer than one character must not be read as typing their first letter, so "Dead" does
// not give a D. The code word is left empty, which makes the key word alone decide.
TEST(KeyFromBrowser, KeysWithoutAPairGiveNothing) {
    for (const char* word : {"Shift", "Control", "Alt", "CapsLock", "NumLock", "Meta", "Dead", "Unidentified", "é", ""})
        EXPECT_FALSE(platform::key_from_browser({word, ""}).has_value()) << word;
}

// Characters that share a key share its scan code, as '7' and '&' do with 8, while ch keeps the
// character asked for.
TEST(KeyForChar, FindsTheKeyThatTypesIt) {
    struct Case {
        char ch;
        int scan;
    };
    for (Case c : {Case{'d', 32}, Case{'D', 32}, Case{'7', 8}, Case{'&', 8}, Case{' ', 57},
                   Case{'\r', 28}, Case{'\x1b', 1}, Case{'\t', 15}, Case{'~', 41}}) {
        platform::KeyPress key = platform::key_for_char(c.ch);
        EXPECT_EQ(key.ch, static_cast<std::uint8_t>(c.ch)) << c.ch;
        EXPECT_EQ(key.scan, c.scan) << c.ch;
    }
    // There is no optional here: a character that no US key types is marked by a scan code of 0.
    EXPECT_EQ(platform::key_for_char('\xE9').scan, 0);
}

// When the buffer is full the newest keys are dropped and the oldest stay. Of the 20 pushed, 'a'
// to 't', the first 15 come back in order, 'a' to 'o'.
TEST(TypeAhead, KeepsOrderAndHoldsFifteenKeys) {
    // The loop below ends on a key_waiting call that finds the buffer empty. Polling is started
    // first so that this call returns false instead of failing for want of an input source.
    test_support::start_headless_polling();
    for (int i = 0; i < 20; ++i) platform::push_key({static_cast<std::uint8_t>('a' + i), 0});
    int taken = 0;
    // Asking before each read matters, because read_key_pair blocks when no key is there.
    while (platform::key_waiting()) {
        EXPECT_EQ(platform::read_key_pair().ch, 'a' + taken);
        ++taken;
    }
    EXPECT_EQ(taken, 15);
    test_support::reset_platform();
}

}  // namespace
