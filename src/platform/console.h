// The console: text written before graphics start goes to standard output;
// once graphics are open it appears at the console's text cursor on the
// screen (as the BIOS teletype does), in the console text colour, and is
// copied to standard error.
#pragma once

#include <string>

namespace platform {

// Writes a text and a line end on the console.
void text_write_line(const std::string& text);

// Writes a text on the console without a line end.
void text_write(const std::string& text);

// Writes a text and a line end on standard error only: messages of a run
// that has no one at the screen.
void error_write_line(const std::string& text);

// Waits for a line from the keyboard (standard input); end of input counts as a line.
std::string text_read_line();

// The colour console text is drawn in on the graphics screen.
void set_console_text_colour(int colour);
int console_text_colour();

// Puts the text cursor at the top left (graphics call this when a mode opens).
void console_home();

// Text cursor in character cells (column, row), for tests.
int console_column();
int console_row();

// Colour 7, cursor home.
void console_unit_reset();

}  // namespace platform
