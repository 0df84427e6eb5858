// The one-line text editor every typed text goes through: a strip one text
// line high that scrolls horizontally, with insert and overwrite, ending on
// Enter, Esc, Tab, the keys that move between fields, or a click. A field
// entered afresh shows its text marked: the first typed character replaces it.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

inline constexpr int MAX_EDIT_LENGTH = 254;

struct LineEditorState {
    std::int16_t field_x = 0, field_y = 0, field_width = 0;
    std::int16_t visible = 0;   // cursor positions 0..visible fit in the strip
    std::int16_t scroll = 0;    // characters scrolled out to the left
    std::int16_t position = 0;  // cursor position within the strip
    bool insert_mode = true;    // survives from field to field
    bool cursor_drawn = false;
    bool cursor_double = false;  // drawn in overwrite mode, with the line above the strip
    std::int16_t cursor_x = 0;   // strip-relative pixel where the cursor was drawn
    bool marked = false;         // the whole text is marked: typing replaces it
    bool edited = false;         // a key changed the text in the last edit_line
};

extern LineEditorState line_editor;

// Insert mode on, no field.
void reset_line_editor();

// Makes (x, y, width) the current field, clears its strip, draws the cursor
// at column (1-based) and writes the start of the text, marked (drawn in
// reverse) when marked is true and the text is not empty.
void show_field(int x, int y, int width, const std::string& text, int column, bool marked);

// Erases the cursor of the current field, leaving its text shown.
void erase_field_cursor();

// Edits text in the current field. scan and key hold a first key on entry
// (0, 0 for none) and the ending key on exit; clicked tells a button ended
// it. With marked, the text starts marked: the first typed character,
// Backspace or Del replaces the whole text; an arrow, Home or End only
// unmarks it. The strip stays the viewport.
void edit_line(std::string& text, std::uint16_t& scan, std::uint8_t& key, bool& clicked, int start_column,
               bool marked);

}  // namespace ui
