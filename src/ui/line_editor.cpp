// The line editor: one text line in a strip that scrolls horizontally. The
// cursor is a line under its character, with a second line above the strip
// in overwrite mode. A marked text is drawn in reverse, in the background
// colour on a bar of the editing colour.
#include "ui/line_editor.h"

#include "platform/graphics.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace ui {

LineEditorState line_editor;

namespace {

LineEditorState& ed = line_editor;

int text_length(const std::string& text) { return static_cast<int>(text.size()); }

void strip_viewport() {
    const int lh = screen.line_height;
    platform::setviewport(ed.field_x, ed.field_y + lh, ed.field_x + ed.field_width, ed.field_y + 2 * lh,
                          platform::CLIP_OFF);
}

void cursor_lines(int colour, bool both) {
    const int lh = screen.line_height, cw = screen.char_width;
    const int previous = platform::getcolor();
    platform::setcolor(colour);
    platform::line(ed.cursor_x, lh, ed.cursor_x + cw - 1, lh);
    if (both) platform::line(ed.cursor_x, -1, ed.cursor_x + cw - 1, -1);
    platform::setcolor(previous);
}

void erase_cursor() {
    if (!ed.cursor_drawn) return;
    cursor_lines(0, ed.cursor_double);
    ed.cursor_drawn = false;
}

void draw_cursor() {
    erase_cursor();
    ed.cursor_x = static_cast<std::int16_t>(screen.char_width * ed.position);
    ed.cursor_double = !ed.insert_mode;
    cursor_lines(screen.edit_colour, ed.cursor_double);
    ed.cursor_drawn = true;
}

// Writes the shown part of a text at x in the strip in colour, in reverse
// (the background colour on a bar of colour) while the text is marked.
void write_shown(int x, const std::string& shown, int colour) {
    if (ed.marked && !shown.empty()) {
        platform::FillSettingsType fill{};
        platform::getfillsettings(fill);
        platform::setfillstyle(platform::SOLID_FILL, colour);
        platform::bar(x, 0, x + platform::textwidth(shown) - 1, screen.line_height - 1);
        if (fill.pattern != platform::USER_FILL) platform::setfillstyle(fill.pattern, fill.color);
        platform::setcolor(0);
        platform::outtextxy(x, 0, shown);
    } else {
        platform::setcolor(colour);
        platform::outtextxy(x, 0, shown);
    }
    platform::setcolor(colour);
}

void redisplay(const std::string& text) {
    hide_pointer();
    platform::clearviewport();
    ed.cursor_drawn = false;
    const int from = ed.scroll < text_length(text) ? ed.scroll : text_length(text);
    write_shown(0, text.substr(from, ed.visible), screen.edit_colour);
    show_pointer();
}

void unmark(const std::string& text) {
    if (!ed.marked) return;
    ed.marked = false;
    redisplay(text);
}

void clear_text(std::string& text) {
    text.clear();
    ed.edited = true;
    ed.position = 0;
    ed.scroll = 0;
}

bool typeable(std::uint8_t c) { return c == ' ' || (c >= '(' && c <= 'z'); }

// Index (0-based) of the character under the cursor.
int cursor_index() { return ed.scroll + ed.position; }

void type_character(std::string& text, std::uint8_t c) {
    if (text_length(text) >= MAX_EDIT_LENGTH) return;
    const int at = cursor_index() < text_length(text) ? cursor_index() : text_length(text);
    if (ed.insert_mode || at == text_length(text))
        text.insert(text.begin() + at, static_cast<char>(c));
    else
        text[at] = static_cast<char>(c);
    ed.edited = true;
    ++ed.position;
    if (ed.position > ed.visible) {
        ++ed.scroll;
        ed.position = ed.visible;
    }
    redisplay(text);
}

void key_left(const std::string& text) {
    if (ed.position > 0) {
        --ed.position;
    } else if (ed.scroll > 0) {
        --ed.scroll;
        redisplay(text);
    }
}

// The cursor never passes the end of the text, scrolled or not.
void key_right(const std::string& text) {
    if (cursor_index() >= text_length(text)) return;
    if (ed.position == ed.visible) {
        ++ed.scroll;
        redisplay(text);
    } else {
        ++ed.position;
    }
}

void key_home(const std::string& text) {
    ed.position = 0;
    if (ed.scroll > 0) {
        ed.scroll = 0;
        redisplay(text);
    }
}

// The tail is shown when the text is longer than the strip; otherwise the
// whole text from its start.
void key_end(const std::string& text) {
    const int length = text_length(text);
    if (length > ed.visible) {
        ed.scroll = static_cast<std::int16_t>(length - ed.visible);
        ed.position = ed.visible;
        redisplay(text);
    } else {
        ed.position = static_cast<std::int16_t>(length);
        if (ed.scroll > 0) {
            ed.scroll = 0;
            redisplay(text);
        }
    }
}

void key_delete(std::string& text) {
    if (cursor_index() < text_length(text)) {
        text.erase(cursor_index(), 1);
        ed.edited = true;
    }
    redisplay(text);
}

void key_backspace(std::string& text) {
    if (ed.position == 0) return;
    text.erase(cursor_index() - 1, 1);
    ed.edited = true;
    --ed.position;
    redisplay(text);
}

// Keys told apart by scan code; false when the scan code is not one of them.
bool scan_key(std::string& text, std::uint16_t scan, std::uint8_t& key) {
    switch (scan) {
        case SCAN_INS:
            erase_cursor();
            ed.insert_mode = !ed.insert_mode;
            return true;
        case SCAN_UP: case SCAN_DOWN: case SCAN_PGUP: case SCAN_PGDN: key = CHAR_TAB; return true;
        case SCAN_LEFT: key_left(text); return true;
        case SCAN_RIGHT: key_right(text); return true;
        case SCAN_HOME: key_home(text); return true;
        case SCAN_END: key_end(text); return true;
        case SCAN_DEL: key_delete(text); return true;
        default: break;
    }
    if (scan >= SCAN_F1 && scan <= SCAN_F10) {
        key = CHAR_TAB;
        return true;
    }
    return false;
}

void character_key(std::string& text, std::uint8_t c) {
    if (c == '~') {
        clear_text(text);
        redisplay(text);
    } else if (c == CHAR_BACKSPACE) {
        key_backspace(text);
    } else if (typeable(c)) {
        type_character(text, c);
    }
}

// The first key on a marked text, told apart as the editor tells keys: a
// key that moves the cursor only unmarks the text, Del, Backspace and a
// character that would be typed (or "~") empty it first. True when the key
// is used up.
bool marked_key(std::string& text, std::uint16_t scan, std::uint8_t key) {
    if (!ed.marked) return false;
    switch (scan) {
        case SCAN_LEFT: case SCAN_RIGHT: case SCAN_HOME: case SCAN_END: unmark(text); return false;
        case SCAN_DEL: clear_text(text); unmark(text); return true;
        case SCAN_INS: case SCAN_UP: case SCAN_DOWN: case SCAN_PGUP: case SCAN_PGDN: return false;
        default: break;
    }
    if (scan >= SCAN_F1 && scan <= SCAN_F10) return false;
    if (key != CHAR_BACKSPACE && key != '~' && !typeable(key)) return false;
    clear_text(text);
    unmark(text);
    return key == CHAR_BACKSPACE;
}

}  // namespace

void reset_line_editor() { line_editor = LineEditorState{}; }

void show_field(int x, int y, int width, const std::string& text, int column, bool marked) {
    ed.field_x = static_cast<std::int16_t>(x);
    ed.field_y = static_cast<std::int16_t>(y);
    ed.field_width = static_cast<std::int16_t>(width);
    strip_viewport();
    platform::clearviewport();
    ed.cursor_drawn = false;
    ed.position = static_cast<std::int16_t>(column - 1);
    draw_cursor();
    ed.marked = marked;
    write_shown(1, text.substr(0, width / screen.char_width), platform::getcolor());
}

void erase_field_cursor() {
    strip_viewport();
    erase_cursor();
}

void edit_line(std::string& text, std::uint16_t& scan, std::uint8_t& key, bool& clicked, int start_column,
               bool marked) {
    ed.scroll = 0;
    ed.marked = marked && !text.empty();
    ed.edited = false;
    platform::setcolor(screen.edit_colour);
    platform::setviewport(0, 0, platform::getmaxx(), platform::getmaxy(), platform::CLIP_OFF);
    strip_viewport();
    ed.visible = static_cast<std::int16_t>(ed.field_width / screen.char_width - 1);
    redisplay(text);
    clicked = false;

    int position = start_column - 1;
    if (!text.empty() && text[0] == '(') position = 1;
    if (position > text_length(text)) position = text_length(text);
    if (position > ed.visible) position = ed.visible;
    ed.position = static_cast<std::int16_t>(position < 0 ? 0 : position);
    draw_cursor();

    for (bool first = true;; first = false) {
        if (!first) {
            key = 0;
            scan = 0;
            await_input();
            if (key_pressed()) {
                read_key(key, scan);
            } else if (pointer_button_down()) {
                key = CHAR_TAB;
                clicked = true;
            }
            // Nothing came: the cursor stays as drawn, so the screen does not
            // change while the editor only waits.
            if (key == 0 && scan == 0) continue;
        }
        if (!marked_key(text, scan, key) && !scan_key(text, scan, key)) character_key(text, key);
        draw_cursor();
        if (key == CHAR_TAB || key == CHAR_ENTER || key == CHAR_ESC) break;
    }
    erase_cursor();
    unmark(text);
}

}  // namespace ui
