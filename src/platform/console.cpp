// The console: standard output and standard input before graphics start;
// on the graphics screen a teletype with a text cursor in 8x8 cells.
#include "platform/console.h"

#include <cstdio>
#include <iostream>

namespace platform {

namespace {

struct ConsoleUnit {
    int colour = 7;
    int column = 0;
    int row = 0;
};
ConsoleUnit console;

}  // namespace

void text_write(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void text_write_line(const std::string& text) { text_write(text + "\n"); }

std::string text_read_line() {
    std::string line;
    if (!std::getline(std::cin, line)) return {};
    return line;
}

void set_console_text_colour(int colour) { console.colour = colour; }

int console_text_colour() { return console.colour; }

void console_home() {
    console.column = 0;
    console.row = 0;
}

int console_column() { return console.column; }

int console_row() { return console.row; }

void console_unit_reset() { console = ConsoleUnit{}; }

}  // namespace platform
