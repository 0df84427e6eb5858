// The line editor: key sequences to the resulting text, cursor, scroll and
// ending key, and what the strip shows.
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace {

using platform::KeyPress;

// A field 80 pixels wide: cursor positions 0..9 fit in its strip.
constexpr int FIELD_X = 100, FIELD_Y = 100, FIELD_WIDTH = 80;

// What edit_line hands back, together with the cursor state it leaves in ui::line_editor. position
// is the cursor's place within the strip and scroll the number of characters hidden to its left,
// so their sum is the index in the text.
struct Outcome {
    std::string text;
    int position, scroll;
    std::uint8_t key;
    std::uint16_t scan;
    bool clicked;
};

// Set as the script-end handler so that running out of script does not stop the run; the editor
// gets its Esc and returns to the test.
void no_end() {}

// Edits text with the keys already typed; a used-up script hands over Esc,
// so a sequence without an ending key cannot hang.
Outcome edit(std::string text, const std::vector<KeyPress>& keys, int start_column = 1, bool marked = false) {
    // Each call starts from a fresh platform, so keys left over after an ending key cannot reach
    // the next case. The script is empty because the keys are pushed directly.
    test_support::reset_platform();
    std::string error;
    EXPECT_TRUE(platform::headless_start("", error)) << error;
    platform::set_script_end_handler(no_end);
    test_support::open_screen();
    // The keys are queued before editing starts, since edit_line does not return until an ending
    // key or a click arrives.
    for (const KeyPress& key : keys) platform::push_key(key);
    // edit_line is given no coordinates; it works on the strip that show_field set up, so this
    // call has to come first and use the same start column and mark.
    ui::show_field(FIELD_X, FIELD_Y, FIELD_WIDTH, text, start_column, marked);
    // The zeroes matter: edit_line treats a key already in out.key as the first one typed.
    Outcome out{};
    ui::edit_line(text, out.scan, out.key, out.clicked, start_column, marked);
    out.text = text;
    out.position = ui::line_editor.position;
    out.scroll = ui::line_editor.scroll;
    return out;
}

// A KeyPress is the character followed by the scan code. Keys without a character, such as the
// arrows, have 0 there and are told apart by the scan code.
const KeyPress ENTER{13, 28}, ESC{27, 1}, TAB{9, 15}, BACKSPACE{8, 14};
const KeyPress LEFT{0, 75}, RIGHT{0, 77}, HOME{0, 71}, END{0, 79}, DEL{0, 83}, INS{0, 82}, F1{0, 59};

// Scan code 0 keeps a typed digit from being taken for a keypad key: '1' with scan code 79 acts as
// End, but with 0 it is just a digit.
KeyPress typed(char c) { return KeyPress{static_cast<std::uint8_t>(c), 0}; }

std::vector<KeyPress> repeat(KeyPress key, int n) { return std::vector<KeyPress>(n, key); }

// Puts single keys and repeated runs into one sequence in the order given, so a table entry can
// say "End, ten times Left, Enter".
std::vector<KeyPress> join(std::initializer_list<std::vector<KeyPress>> parts) {
    std::vector<KeyPress> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The strip has cursor positions 0 to 9, so with the cursor after the last character the scroll is
// 16 - 9 = 7.
const std::string LONG = "abcdefghijklmnop";  // 16 characters, longer than the strip

// One row of the tables below: the text and keys going in, then the expected text, cursor and
// scroll. insert_after is last and defaults to true, so just the cases that end in overwrite mode
// name it.
struct Case {
    const char* what;
    std::string text;
    std::vector<KeyPress> keys;
    std::string text_after;
    int position, scroll;
    bool insert_after = true;
};

TEST(LineEditor, KeysToTextCursorAndScroll) {
    // One more character makes 254, the most the editor takes: x still goes in and y is refused.
    const std::string near_full(253, 'a');
    // Ten times Right on LONG moves the cursor nine places to 9, and the tenth scrolls by 1. After
    // End (9, scroll 7), nine times Left reaches 0 with the scroll still 7, and a tenth brings it
    // to 6. Backspace at place 0 changes nothing, even with seven characters hidden to the left.
    // Twelve typed characters leave the cursor at 9 and the scroll at 12 - 9 = 3. A text of 254
    // characters refuses a key in overwrite mode too, although its length would not grow.
    const Case cases[] = {
        {"End shows the tail", LONG, {END, ENTER}, LONG, 9, 7},
        {"Home after End", LONG, {END, HOME, ENTER}, LONG, 0, 0},
        {"Right past the edge scrolls", LONG, join({repeat(RIGHT, 10), {ENTER}}), LONG, 9, 1},
        {"Right stops at the end", "abc", join({repeat(RIGHT, 5), {ENTER}}), "abc", 3, 0},
        {"Left at the edge scrolls back", LONG, join({{END}, repeat(LEFT, 10), {ENTER}}), LONG, 0, 6},
        {"Left at the start does nothing", "abc", {LEFT, ENTER}, "abc", 0, 0},
        {"Del at the end does nothing", "abc", {END, DEL, ENTER}, "abc", 3, 0},
        {"Del under the cursor", "abc", {RIGHT, DEL, ENTER}, "ac", 1, 0},
        {"Backspace at the left edge, scrolled", LONG, join({{END}, repeat(LEFT, 9), {BACKSPACE, ENTER}}), LONG, 0, 7},
        {"Backspace before the cursor", "abc", {END, BACKSPACE, ENTER}, "ab", 2, 0},
        {"insert at the start", "abc", {typed('Z'), ENTER}, "Zabc", 1, 0},
        {"overwrite inside", "abc", {INS, typed('Z'), ENTER}, "Zbc", 1, 0, false},
        {"overwrite at the end appends", "abc", {INS, END, typed('Z'), ENTER}, "abcZ", 4, 0, false},
        {"Ins twice is insert again", "abc", {INS, INS, typed('Z'), ENTER}, "Zabc", 1, 0},
        {"typing past the edge scrolls", "", join({std::vector<KeyPress>(12, typed('q')), {ENTER}}),
         std::string(12, 'q'), 9, 3},
        {"tilde empties the field", "abc", {RIGHT, typed('~'), typed('q'), ENTER}, "q", 1, 0},
        {"characters outside the set are ignored", "ab",
         {typed('!'), typed('"'), typed('#'), typed('&'), typed('\''), typed('{'), typed('|'), typed('}'), ENTER},
         "ab", 0, 0},
        {"the set's ends are typed", "", {typed('('), typed('z'), typed(' '), ENTER}, "(z ", 3, 0},
        {"254 characters take no more", near_full, {typed('x'), typed('y'), ENTER}, "x" + near_full, 1, 0},
        {"nor in overwrite mode", near_full + "b", {INS, typed('x'), ENTER}, near_full + "b", 0, 0, false},
        // The keypad with Num Lock on gives digits, but acts by its scan code.
        {"keypad 1 is End", LONG, {KeyPress{'1', 79}, ENTER}, LONG, 9, 7},
        {"keypad 7 is Home", LONG, {KeyPress{'1', 79}, KeyPress{'7', 71}, ENTER}, LONG, 0, 0},
        {"keypad 6 and 4 move", "abc", {KeyPress{'6', 77}, KeyPress{'6', 77}, KeyPress{'4', 75}, ENTER}, "abc", 1, 0},
        {"keypad point is Del", "abc", {KeyPress{'.', 83}, ENTER}, "bc", 0, 0},
        {"keypad 0 is Ins", "abc", {KeyPress{'0', 82}, typed('Z'), ENTER}, "Zbc", 1, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Outcome out = edit(test.text, test.keys);
        EXPECT_EQ(out.text, test.text_after);
        EXPECT_EQ(out.position, test.position);
        EXPECT_EQ(out.scroll, test.scroll);
        // 13 shows that the case's own Enter ended the editing; the Esc handed over when the keys
        // run out would give 27.
        EXPECT_EQ(out.key, 13);
        // Some cases leave overwrite mode on, and later ones expect insertion without pressing
        // Ins, so this also checks that each edit begins in insert mode.
        EXPECT_EQ(ui::line_editor.insert_mode, test.insert_after);
    }
}

TEST(LineEditor, EndingKeys) {
    // key_after and scan_after are what the caller sees, which for many keys is not the character
    // that was pressed.
    struct Ending {
        const char* what;
        KeyPress key;
        std::uint8_t key_after;
        std::uint16_t scan_after;
    };
    // Enter, Esc and Tab keep their own character. The function, arrow and page keys come back as
    // 9, like Tab, so the caller needs the scan code to tell them apart: 15 for Tab, 80 for Down.
    // The keypad digits become 9 as well, so keypad 8 cannot be told from Up.
    const Ending cases[] = {
        {"Enter", ENTER, 13, 28},         {"Esc", ESC, 27, 1},           {"Tab", TAB, 9, 15},
        {"F1", F1, 9, 59},                {"F10", KeyPress{0, 68}, 9, 68}, {"Up", KeyPress{0, 72}, 9, 72},
        {"Down", KeyPress{0, 80}, 9, 80}, {"PgUp", KeyPress{0, 73}, 9, 73}, {"PgDn", KeyPress{0, 81}, 9, 81},
        {"keypad 8", KeyPress{'8', 72}, 9, 72}, {"keypad 2", KeyPress{'2', 80}, 9, 80},
        {"keypad 9", KeyPress{'9', 73}, 9, 73}, {"keypad 3", KeyPress{'3', 81}, 9, 81},
    };
    for (const Ending& test : cases) {
        SCOPED_TRACE(test.what);
        // The x makes a change that has to survive each ending key, Esc included. The y is queued
        // behind that key and must not get into the text.
        const Outcome out = edit("abc", {typed('x'), test.key, typed('y')});
        EXPECT_EQ(out.text, "xabc") << "kept whatever the ending key";
        EXPECT_EQ(out.key, test.key_after);
        EXPECT_EQ(out.scan, test.scan_after);
        EXPECT_FALSE(out.clicked);
    }
}

TEST(LineEditor, AFirstKeyHandedInIsTakenFirst) {
    test_support::reset_platform();
    std::string error;
    ASSERT_TRUE(platform::headless_start("", error));
    platform::set_script_end_handler(no_end);
    test_support::open_screen();
    // Enter is the one key in the queue, so the q in the result can have come only through the key
    // argument.
    platform::push_key(ENTER);
    std::string text = "abc";
    ui::show_field(FIELD_X, FIELD_Y, FIELD_WIDTH, text, 1, false);
    std::uint16_t scan = 0;
    std::uint8_t key = 'q';
    // Starts out true to check that edit_line clears it when no click happened.
    bool clicked = true;
    ui::edit_line(text, scan, key, clicked, 1, false);
    EXPECT_EQ(text, "qabc");
    EXPECT_FALSE(clicked);
}

TEST(LineEditor, AnOpeningParenthesisPutsTheCursorAfterIt) {
    // Start column 1 normally puts the cursor before the first character. With "(" there it starts
    // at 1 instead, so the a lands inside the parenthesis and leaves the cursor at 2.
    const Outcome out = edit("(x+1)", {typed('a'), ENTER});
    EXPECT_EQ(out.text, "(ax+1)");
    EXPECT_EQ(out.position, 2);
}

TEST(LineEditor, AClickEndsEditingWithTabAndIsNotWaitedOut) {
    test_support::reset_platform();
    std::string error;
    ASSERT_TRUE(platform::headless_start("", error));
    platform::set_script_end_handler(no_end);
    test_support::open_screen();
    // The button is pressed and not released, and no key is queued, so the click alone must end
    // the editing.
    platform::mouse_feed_buttons(1);
    std::string text = "abc";
    ui::show_field(FIELD_X, FIELD_Y, FIELD_WIDTH, text, 1, false);
    std::uint16_t scan = 0;
    std::uint8_t key = 0;
    bool clicked = false;
    ui::edit_line(text, scan, key, clicked, 1, false);
    // A click gives the same key as Tab; the clicked flag is what tells the two apart.
    EXPECT_EQ(key, 9);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(text, "abc");
    // The editor must not wait for the release: its caller still needs to see the button down to
    // act on the place that was clicked.
    EXPECT_NE(platform::mouse_read().buttons, 0) << "the button is still down";
}

// A field entered afresh: its text is marked, and the first key decides
// whether the text is replaced, emptied or edited as it is.
TEST(LineEditor, AMarkedTextIsReplacedByTheFirstTypedKey) {
    // The first key that counts settles what becomes of the mark. A typed character replaces the
    // text, Del, Backspace and tilde empty it, and cursor keys keep it and move as usual: Right
    // goes to 1, so Z gives "aZbc" with the cursor at 2. Refused characters and Ins leave the mark
    // on, so the q after them still replaces everything.
    const Case cases[] = {
        {"typing replaces the 0", "0", {typed('x'), typed('^'), typed('2'), typed('-'), typed('y'), typed('^'),
                                        typed('2'), ENTER}, "x^2-y^2", 7, 0},
        {"only the first key replaces", "abc", {typed('q'), typed('r'), ENTER}, "qr", 2, 0},
        {"a space replaces too", "abc", {typed(' '), ENTER}, " ", 1, 0},
        {"Enter keeps the text", "abc", {ENTER}, "abc", 0, 0},
        {"Backspace empties", "abc", {BACKSPACE, typed('q'), ENTER}, "q", 1, 0},
        {"Del empties", "abc", {DEL, ENTER}, "", 0, 0},
        {"tilde empties", "abc", {typed('~'), typed('q'), ENTER}, "q", 1, 0},
        {"Left unmarks", "abc", {LEFT, typed('Z'), ENTER}, "Zabc", 1, 0},
        {"Right unmarks and moves", "abc", {RIGHT, typed('Z'), ENTER}, "aZbc", 2, 0},
        {"Home unmarks", "abc", {HOME, typed('Z'), ENTER}, "Zabc", 1, 0},
        {"End unmarks and goes to the end", "abc", {END, typed('Z'), ENTER}, "abcZ", 4, 0},
        {"keypad 6 is Right", "abc", {KeyPress{'6', 77}, typed('Z'), ENTER}, "aZbc", 2, 0},
        {"keypad point is Del", "abc", {KeyPress{'.', 83}, ENTER}, "", 0, 0},
        {"ignored characters keep the mark", "abc", {typed('!'), typed('}'), typed('q'), ENTER}, "q", 1, 0},
        {"Ins keeps the mark", "abc", {INS, typed('q'), ENTER}, "q", 1, 0, false},
        {"a long text is replaced whole", LONG, {typed('q'), ENTER}, "q", 1, 0},
        {"an empty text takes the key", "", {typed('q'), ENTER}, "q", 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Outcome out = edit(test.text, test.keys, 1, true);
        EXPECT_EQ(out.text, test.text_after);
        EXPECT_EQ(out.position, test.position);
        EXPECT_EQ(out.scroll, test.scroll);
        EXPECT_EQ(out.key, 13);
        EXPECT_EQ(ui::line_editor.insert_mode, test.insert_after);
        // The mark must be gone after Enter alone as well, when no key has changed the text.
        EXPECT_FALSE(ui::line_editor.marked);
    }
}

TEST(LineEditor, AMarkedTextLeftByAnEndingKeyIsKept) {
    // An ending key is not a first typed key: it leaves the marked text alone instead of replacing
    // or emptying it.
    for (const KeyPress& ending : {TAB, ESC, F1, KeyPress{0, 80}}) {
        SCOPED_TRACE(ending.scan);
        const Outcome out = edit("abc", {ending}, 1, true);
        EXPECT_EQ(out.text, "abc");
        // F1 and Down have no character and come back as 9; Tab and Esc come back as themselves.
        EXPECT_EQ(out.key, ending.ch == 0 ? 9 : ending.ch);
    }
}

// Pixels of the strip's text line (the cursor's row below it left out).
std::vector<std::uint8_t> strip_pixels() {
    // Row by row with both edges included, 81 by 8 pixels. The order does not matter as long as
    // both sides of a comparison are collected here.
    std::vector<std::uint8_t> pixels;
    for (int y = FIELD_Y + 8; y <= FIELD_Y + 15; ++y)
        for (int x = FIELD_X; x <= FIELD_X + FIELD_WIDTH; ++x) pixels.push_back(test_support::pixel(x, y));
    return pixels;
}

// Draws text at x of the strip by hand, in reverse or plain, over a cleared strip.
std::vector<std::uint8_t> drawn_by_hand(const std::string& text, int x, bool reverse) {
    // Back to the whole screen first, because the coordinates below count from its top left corner
    // and not from a field's own viewport.
    platform::setviewport(0, 0, 639, 479, false);
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(FIELD_X, FIELD_Y + 8, FIELD_X + FIELD_WIDTH, FIELD_Y + 15);
    if (reverse) {
        platform::setfillstyle(platform::SOLID_FILL, 15);
        // Characters are 8 pixels wide and a bar includes its far edge, hence the -1: "abc" at x 1
        // covers screen columns 101 to 124.
        platform::bar(FIELD_X + x, FIELD_Y + 8, FIELD_X + x + 8 * static_cast<int>(text.size()) - 1, FIELD_Y + 15);
    }
    platform::setcolor(reverse ? 0 : 15);
    platform::outtextxy(FIELD_X + x, FIELD_Y + 8, text);
    return strip_pixels();
}

// The strip shows a marked text in reverse while it waits, and plain again
// once editing ends without a change.
TEST(LineEditor, AMarkedTextIsShownInReverseUntilEditingEnds) {
    test_support::reset_platform();
    std::string error;
    ASSERT_TRUE(platform::headless_start("", error));
    platform::set_script_end_handler(no_end);
    test_support::open_screen();
    platform::setcolor(15);
    ui::show_field(FIELD_X, FIELD_Y, FIELD_WIDTH, "abc", 1, true);
    platform::setviewport(0, 0, 639, 479, false);
    // Copied before drawn_by_hand runs, since that clears and redraws the very same strip.
    const std::vector<std::uint8_t> waiting = strip_pixels();
    // Marked text stands one pixel in from the strip's left edge; the plain text at the end of
    // this test starts right on it.
    EXPECT_EQ(waiting, drawn_by_hand("abc", 1, true));

    // Starts over on a fresh screen, so the reverse strip drawn above has no part in the second
    // comparison.
    edit("abc", {ENTER}, 1, true);
    platform::setviewport(0, 0, 639, 479, false);
    const std::vector<std::uint8_t> after = strip_pixels();
    EXPECT_EQ(after, drawn_by_hand("abc", 0, false));
}

// The strip after End holds the last nine characters, as the text drawn
// there by itself would look.
TEST(LineEditor, TheStripShowsTheScrolledText) {
    edit(LONG, {END, ENTER});
    // The page has to be saved now, because the expected picture is drawn over the edited strip on
    // the same screen.
    const std::vector<std::uint8_t> edited = test_support::visual_page();
    platform::setviewport(0, 0, 639, 479, false);
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(FIELD_X, FIELD_Y + 8, FIELD_X + FIELD_WIDTH, FIELD_Y + 15);
    platform::setcolor(15);
    // With a scroll of 7 the strip begins at the eighth character, h. Nine characters take 72 of
    // the 80 pixels, which leaves the last place for the cursor.
    platform::outtextxy(FIELD_X, FIELD_Y + 8, "hijklmnop");
    // The saved page is a flat list of rows 640 pixels wide. ASSERT stops at the first pixel that
    // differs, so a shifted text gives one failure with its place instead of hundreds.
    for (int y = FIELD_Y + 8; y <= FIELD_Y + 15; ++y)
        for (int x = FIELD_X; x <= FIELD_X + FIELD_WIDTH; ++x)
            ASSERT_EQ(edited[y * 640 + x], test_support::pixel(x, y)) << x << "," << y;
}

}  // namespace
