// The console: standard output and standard input before graphics start;
// on the graphics screen a teletype in 8x8 cells at the console's text
// cursor, in the console text colour, with a copy on standard error.
#include "platform/console.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace platform {

namespace {

constexpr int CELL = 8;

struct ConsoleUnit {
    int colour = 7;
    int column = 0;
    int row = 0;
    bool on_screen = false;  // the last text went to the graphics screen
};
ConsoleUnit console;

// The drawing settings the teletype changes, put back after each text.
struct SavedDrawing {
    int colour;
    FillSettingsType fill;
    ViewPortType view;
    int x, y;
};

SavedDrawing save_drawing() {
    SavedDrawing saved{getcolor(), {}, {}, getx(), gety()};
    getfillsettings(saved.fill);
    getviewsettings(saved.view);
    return saved;
}

void restore_drawing(const SavedDrawing& saved) {
    setviewport(saved.view.left, saved.view.top, saved.view.right, saved.view.bottom, saved.view.clip);
    moveto(saved.x, saved.y);
    setfillstyle(saved.fill.pattern, saved.fill.color);
    setcolor(saved.colour);
}

int columns() { return (getmaxx() + 1) / CELL; }
int rows() { return (getmaxy() + 1) / CELL; }

// Moves the screen up one text row and blanks the bottom row.
void scroll_up() {
    int bottom = rows() * CELL - 1;
    std::size_t bytes = imagesize(0, CELL, getmaxx(), bottom);
    if (bytes > 0) {
        std::vector<std::uint8_t> image(bytes);
        getimage(0, CELL, getmaxx(), bottom, image.data());
        putimage(0, 0, image.data(), COPY_PUT);
    }
    setfillstyle(SOLID_FILL, 0);
    bar(0, bottom - CELL + 1, getmaxx(), bottom);
}

void line_feed() {
    if (++console.row < rows()) return;
    console.row = rows() - 1;
    scroll_up();
}

void teletype(char ch) {
    switch (ch) {
        case '\r': console.column = 0; return;
        case '\n': line_feed(); return;
        case '\b':
            if (console.column > 0) --console.column;
            return;
        case '\a': return;
        default: break;
    }
    int x = console.column * CELL, y = console.row * CELL;
    setfillstyle(SOLID_FILL, 0);
    bar(x, y, x + CELL - 1, y + CELL - 1);
    setcolor(console.colour);
    outtextxy(x, y, std::string(1, ch));
    if (++console.column >= columns()) {
        console.column = 0;
        line_feed();
    }
}

void write_on_screen(const std::string& text) {
    if (!console.on_screen) console_home();
    console.on_screen = true;
    SavedDrawing saved = save_drawing();
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    for (char ch : text) teletype(ch);
    restore_drawing(saved);
    std::string copy;
    for (char ch : text)
        if (ch != '\r') copy += ch;
    std::fputs(copy.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void text_write(const std::string& text) {
    if (framebuffer().open) {
        write_on_screen(text);
        return;
    }
    console.on_screen = false;
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void text_write_line(const std::string& text) {
    if (framebuffer().open) {
        write_on_screen(text + "\r\n");
        return;
    }
    text_write(text + "\n");
}

void error_write_line(const std::string& text) {
    std::fputs((text + "\n").c_str(), stderr);
    std::fflush(stderr);
}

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
