// The keyboard: the type-ahead buffer the backends fill, the key test, the
// waiting read, and the table that turns SDL key events into PC key pairs.
#include "platform/keyboard.h"

#include <SDL.h>

#include <array>
#include <deque>

#include "platform/host.h"

namespace platform {

namespace {

// The BIOS buffer holds 15 keys; more are dropped.
constexpr std::size_t TYPE_AHEAD = 15;

// Pairs go in at the back through push_key and leave at the front through read_key_pair, so keys
// are read in the order they were typed.
struct KeyboardState {
    std::deque<KeyPress> buffer;
};
KeyboardState keyboard;

// A key of the main block: its character unshifted and shifted (US layout)
// and its scan code.
struct MainKey {
    // Doubles as the SDL keycode that main_key compares with, which is why letters stand here in
    // lower case.
    char plain;
    char shifted;
    std::uint8_t scan;
};

// Each printable ASCII character except the space occurs exactly once, as plain or shifted, so
// key_for_char can find only one scan code for it. The space is in FIXED_KEYS.
constexpr std::array<MainKey, 47> MAIN_KEYS = {{
    {'1', '!', 2},   {'2', '@', 3},   {'3', '#', 4},   {'4', '$', 5},   {'5', '%', 6},
    {'6', '^', 7},   {'7', '&', 8},   {'8', '*', 9},   {'9', '(', 10},  {'0', ')', 11},
    {'-', '_', 12},  {'=', '+', 13},  {'q', 'Q', 16},  {'w', 'W', 17},  {'e', 'E', 18},
    {'r', 'R', 19},  {'t', 'T', 20},  {'y', 'Y', 21},  {'u', 'U', 22},  {'i', 'I', 23},
    {'o', 'O', 24},  {'p', 'P', 25},  {'[', '{', 26},  {']', '}', 27},  {'a', 'A', 30},
    {'s', 'S', 31},  {'d', 'D', 32},  {'f', 'F', 33},  {'g', 'G', 34},  {'h', 'H', 35},
    {'j', 'J', 36},  {'k', 'K', 37},  {'l', 'L', 38},  {';', ':', 39},  {'\'', '"', 40},
    {'`', '~', 41},  {'\\', '|', 43}, {'z', 'Z', 44},  {'x', 'X', 45},  {'c', 'C', 46},
    {'v', 'V', 47},  {'b', 'B', 48},  {'n', 'N', 49},  {'m', 'M', 50},  {',', '<', 51},
    {'.', '>', 52},  {'/', '?', 53},
}};

// Keys that give a fixed pair whatever the shift state.
struct FixedKey {
    SDL_Keycode sym;
    // 0 marks a key that types no character; key_for_char skips such entries.
    std::uint8_t ch;
    std::uint8_t scan;
};

// key_from_sdl searches this table before main_key, so Ctrl, Alt and Caps Lock leave these pairs
// unchanged too.
constexpr std::array<FixedKey, 16> FIXED_KEYS = {{
    {SDLK_ESCAPE, 27, SCAN_ESC},    {SDLK_BACKSPACE, 8, SCAN_BACKSPACE},
    {SDLK_RETURN, 13, SCAN_ENTER},  {SDLK_KP_ENTER, 13, SCAN_ENTER},
    {SDLK_SPACE, ' ', SCAN_SPACE},  {SDLK_UP, 0, SCAN_UP},
    {SDLK_DOWN, 0, SCAN_DOWN},      {SDLK_LEFT, 0, SCAN_LEFT},
    {SDLK_RIGHT, 0, SCAN_RIGHT},    {SDLK_HOME, 0, SCAN_HOME},
    {SDLK_END, 0, SCAN_END},        {SDLK_PAGEUP, 0, SCAN_PGUP},
    {SDLK_PAGEDOWN, 0, SCAN_PGDN},  {SDLK_INSERT, 0, SCAN_INS},
    {SDLK_DELETE, 0, SCAN_DEL},     {SDLK_KP_DIVIDE, '/', 53},
}};

// The keypad: its digit (Num Lock on) and its scan code; with Num Lock off
// the key gives character 0 and the same scan code.
struct PadKey {
    SDL_Keycode sym;
    char digit;
    std::uint8_t scan;
};

// The scan codes are those of the cursor and editing keys, so pad 8 without Num Lock gives the
// same pair as the Up arrow: character 0 with SCAN_UP.
constexpr std::array<PadKey, 11> PAD_KEYS = {{
    {SDLK_KP_7, '7', SCAN_HOME}, {SDLK_KP_8, '8', SCAN_UP},   {SDLK_KP_9, '9', SCAN_PGUP},
    {SDLK_KP_4, '4', SCAN_LEFT}, {SDLK_KP_5, '5', SCAN_PAD5}, {SDLK_KP_6, '6', SCAN_RIGHT},
    {SDLK_KP_1, '1', SCAN_END},  {SDLK_KP_2, '2', SCAN_DOWN}, {SDLK_KP_3, '3', SCAN_PGDN},
    {SDLK_KP_0, '0', SCAN_INS},  {SDLK_KP_PERIOD, '.', SCAN_DEL},
}};

// Finds the key by its unshifted character, then applies the modifiers in a fixed rank: Alt first,
// then Ctrl, then Shift with Caps Lock. An empty result means that the key is not in the table, or
// that Ctrl was held with a key that is not a letter.
std::optional<KeyPress> main_key(SDL_Keycode sym, std::uint16_t mod) {
    for (const MainKey& k : MAIN_KEYS) {
        if (sym != static_cast<unsigned char>(k.plain)) continue;
        bool letter = k.plain >= 'a' && k.plain <= 'z';
        bool shift = (mod & KMOD_SHIFT) != 0;
        // Caps Lock reverses Shift for letters only: with both on, the A key gives 'a', while Caps
        // Lock alone leaves the 1 key at '1'.
        if (letter && (mod & KMOD_CAPS) != 0) shift = !shift;
        if ((mod & KMOD_ALT) != 0) return KeyPress{0, k.scan};
        if ((mod & KMOD_CTRL) != 0) {
            if (!letter) return std::nullopt;
            // Keeping the low five bits turns a letter into its control code: 'c' is 0x63, so
            // Ctrl+C gives 3.
            return KeyPress{static_cast<std::uint8_t>(k.plain & 0x1F), k.scan};
        }
        char ch = shift ? k.shifted : k.plain;
        return KeyPress{static_cast<std::uint8_t>(ch), k.scan};
    }
    return std::nullopt;
}

// F1 to F10 move to another block of scan codes for each modifier, while F11 and F12 keep one code
// whatever is held. The character is 0 throughout.
std::optional<KeyPress> function_key(SDL_Keycode sym, std::uint16_t mod) {
    if (sym < SDLK_F1 || sym > SDLK_F10) {
        if (sym == SDLK_F11) return KeyPress{0, 87};
        if (sym == SDLK_F12) return KeyPress{0, 88};
        return std::nullopt;
    }
    int n = static_cast<int>(sym - SDLK_F1);
    // The tests below overwrite one another, so with several modifiers held Alt wins over Ctrl,
    // and Ctrl over Shift. Shift+F3 has n = 2 and gives 84 + 2 = 86.
    int base = SCAN_F1;                      // F1..F10 59..68
    if ((mod & KMOD_SHIFT) != 0) base = 84;  // Shift 84..93
    if ((mod & KMOD_CTRL) != 0) base = 94;   // Ctrl 94..103
    if ((mod & KMOD_ALT) != 0) base = 104;   // Alt 104..113
    return KeyPress{0, static_cast<std::uint8_t>(base + n)};
}

std::optional<KeyPress> pad_key(SDL_Keycode sym, std::uint16_t mod) {
    for (const PadKey& k : PAD_KEYS) {
        if (sym != k.sym) continue;
        // Shift reverses Num Lock: exactly one of the two must be on for a digit. With both on,
        // pad 8 acts as the Up arrow.
        bool digits = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
        return KeyPress{digits ? static_cast<std::uint8_t>(k.digit) : std::uint8_t{0}, k.scan};
    }
    if (sym == SDLK_KP_MINUS) return KeyPress{'-', 74};
    if (sym == SDLK_KP_PLUS) return KeyPress{'+', 78};
    if (sym == SDLK_KP_MULTIPLY) return KeyPress{'*', 55};
    return std::nullopt;
}

// Browser key words of the keys that do not type a character, with SDL's
// code for them; the keypad is told apart by its code word.
struct BrowserName {
    // Matched against the event's key in BROWSER_KEYS, but against its code in BROWSER_PAD.
    const char* word;
    SDL_Keycode sym;
};

constexpr std::array<BrowserName, 27> BROWSER_KEYS = {{
    {"Escape", SDLK_ESCAPE},  {"Backspace", SDLK_BACKSPACE}, {"Enter", SDLK_RETURN},
    {"Tab", SDLK_TAB},        {"ArrowUp", SDLK_UP},          {"ArrowDown", SDLK_DOWN},
    {"ArrowLeft", SDLK_LEFT}, {"ArrowRight", SDLK_RIGHT},    {"Home", SDLK_HOME},
    {"End", SDLK_END},        {"PageUp", SDLK_PAGEUP},       {"PageDown", SDLK_PAGEDOWN},
    {"Insert", SDLK_INSERT},  {"Delete", SDLK_DELETE},       {"F1", SDLK_F1},
    {"F2", SDLK_F2},          {"F3", SDLK_F3},               {"F4", SDLK_F4},
    {"F5", SDLK_F5},          {"F6", SDLK_F6},               {"F7", SDLK_F7},
    {"F8", SDLK_F8},          {"F9", SDLK_F9},               {"F10", SDLK_F10},
    {"F11", SDLK_F11},        {"F12", SDLK_F12},             {" ", SDLK_SPACE},
}};

constexpr std::array<BrowserName, 16> BROWSER_PAD = {{
    {"Numpad0", SDLK_KP_0},        {"Numpad1", SDLK_KP_1},         {"Numpad2", SDLK_KP_2},
    {"Numpad3", SDLK_KP_3},        {"Numpad4", SDLK_KP_4},         {"Numpad5", SDLK_KP_5},
    {"Numpad6", SDLK_KP_6},        {"Numpad7", SDLK_KP_7},         {"Numpad8", SDLK_KP_8},
    {"Numpad9", SDLK_KP_9},        {"NumpadDecimal", SDLK_KP_PERIOD}, {"NumpadEnter", SDLK_KP_ENTER},
    {"NumpadAdd", SDLK_KP_PLUS},   {"NumpadSubtract", SDLK_KP_MINUS}, {"NumpadMultiply", SDLK_KP_MULTIPLY},
    {"NumpadDivide", SDLK_KP_DIVIDE},
}};

// Setting the left-hand bit is enough, because the KMOD_SHIFT, KMOD_CTRL and KMOD_ALT masks cover
// both sides. Caps Lock is not passed on; a typed character arrives with its case already applied.
std::uint16_t browser_mod(const BrowserKey& event) {
    std::uint16_t mod = 0;
    if (event.shift) mod |= KMOD_LSHIFT;
    if (event.ctrl) mod |= KMOD_LCTRL;
    if (event.alt) mod |= KMOD_LALT;
    if (event.num_lock) mod |= KMOD_NUM;
    return mod;
}

}  // namespace

// The keypad is tried first, since its keys carry the same key words as others ("7", "Home",
// "Enter") and would be taken for them further down. Plain characters then go through
// key_for_char, which keeps what the browser's layout produced; the rest go through key_from_sdl.
// A word in neither table gives no key.
std::optional<KeyPress> key_from_browser(const BrowserKey& event) {
    const std::uint16_t mod = browser_mod(event);
    for (const BrowserName& k : BROWSER_PAD)
        if (event.code == k.word) return key_from_sdl(k.sym, mod);
    // Accepts characters 33 to 126. The space fails here and is found in BROWSER_KEYS instead.
    const bool one_char = event.key.size() == 1 && event.key[0] > ' ' && event.key[0] < 127;
    if (one_char && !event.ctrl && !event.alt) {
        KeyPress key = key_for_char(event.key[0]);
        if (key.scan == 0 && event.code.size() == 4 && event.code.rfind("Key", 0) == 0)
            key.scan = key_for_char(static_cast<char>(event.code[3] | 0x20)).scan;
        return key;
    }
    if (one_char) {  // Ctrl or Alt with a character key: the key's unshifted character says which
        char plain = event.key[0];
        // The code word wins over the typed character: "KeyC" has 'C' (0x43) at index 3, and
        // setting bit 0x20 makes it 'c' (0x63), the form main_key looks for.
        if (event.code.size() == 4 && event.code.rfind("Key", 0) == 0) plain = static_cast<char>(event.code[3] | 0x20);
        else if (plain >= 'A' && plain <= 'Z') plain = static_cast<char>(plain | 0x20);
        return key_from_sdl(static_cast<unsigned char>(plain), mod);
    }
    for (const BrowserName& k : BROWSER_KEYS)
        if (event.key == k.word) return key_from_sdl(k.sym, mod);
    return std::nullopt;
}

std::optional<KeyPress> key_from_sdl(std::int32_t keycode, std::uint16_t mod) {
    SDL_Keycode sym = keycode;
    // Tab is in none of the tables, so it is settled here; Shift+Tab differs from Tab only in its
    // character, 0 instead of 9.
    if (sym == SDLK_TAB) {
        bool back = (mod & KMOD_SHIFT) != 0;
        return KeyPress{back ? std::uint8_t{0} : std::uint8_t{9}, SCAN_TAB};
    }
    for (const FixedKey& k : FIXED_KEYS)
        if (sym == k.sym) return KeyPress{k.ch, k.scan};
    if (auto key = main_key(sym, mod)) return key;
    if (auto key = pad_key(sym, mod)) return key;
    return function_key(sym, mod);
}

// Works back from a character to a pair: 'A' gives 65 with scan code 30. A character no key types
// keeps its byte and gets scan code 0.
KeyPress key_for_char(char ch) {
    auto byte = static_cast<std::uint8_t>(ch);
    for (const MainKey& k : MAIN_KEYS)
        if (ch == k.plain || ch == k.shifted) return KeyPress{byte, k.scan};
    for (const FixedKey& k : FIXED_KEYS)
        if (k.ch != 0 && byte == k.ch) return KeyPress{byte, k.scan};
    if (ch == '\t') return KeyPress{byte, SCAN_TAB};
    return KeyPress{byte, 0};
}

// When the buffer is full the new key is lost and the older ones stay; the caller is not told.
void push_key(KeyPress key) {
    if (keyboard.buffer.size() < TYPE_AHEAD) keyboard.buffer.push_back(key);
}

// Polls first, so that keys taken in during the poll count in the answer. The key stays in the
// buffer for read_key_pair.
bool key_waiting() {
    host_poll(false);
    return !keyboard.buffer.empty();
}

// Looks only at keys already pushed and does not poll, so its answer cannot change until something
// else fills or empties the buffer.
bool key_buffered() { return !keyboard.buffer.empty(); }

// Blocks until a key is there, polling as a waiting program; a key already in the buffer is
// returned without a poll.
KeyPress read_key_pair() {
    while (keyboard.buffer.empty()) host_poll(true);
    KeyPress key = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    return key;
}

// Also discards keys typed but not yet read.
void keyboard_unit_reset() { keyboard = KeyboardState{}; }

}  // namespace platform
