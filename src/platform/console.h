// The console: text written before graphics start goes to standard output;
// once graphics are open it appears at the console's text cursor on the
// screen (as the BIOS teletype does) and is copied to standard error.
#pragma once

#include <string>

namespace platform {

// Writes a text and a line end on the console.
void text_write_line(const std::string& text);

// Writes a text on the console without a line end.
void text_write(const std::string& text);

// Waits for a line from the keyboard (standard input); end of input counts as a line.
std::string text_read_line();

}  // namespace platform
