// The file-name prompt and the file chooser: a box listing "[PATH...]" and
// the matching files eleven rows at a time, driven by the arrow keys, Home,
// End, Enter and Esc, or by the pointer, whose highlight follows it.
#include "files/file_chooser.h"

#include <algorithm>

#include "files/graph_text.h"
#include "files/screen_copy.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace files {

// Lets the user type a file name or pick one from a list, and keeps the last name in a shared
// state that the prompt starts from. A chooser call builds the entries, computes the layout and
// paints the box, then polls pointer and keys until one yields Enter or Esc. Entry 1 asks for
// another directory and leads back into the loop instead of ending the call. The screen is saved
// before the first drawing and restored on the way out.
FileChooserState file_chooser;

void reset_file_chooser() { file_chooser = FileChooserState{}; }

namespace {

// Tied to the list height in layout_for_screen: with 8-pixel lines the list spans y 40 to 152 and
// row 11 ends at 147, so more rows would need a taller list.
constexpr int ROWS = 11;  // visible rows of the list
constexpr int SCROLL_PAUSE_MS = 50;
const char* const PATH_ENTRY = "[PATH...]";

// Pixel edges used both for drawing and for the pointer's hit tests, so a change here moves the
// two together.
struct Layout {
    int cw = 8, ch = 8;
    bool hercules = false;
    int box_left = 0, box_right = 0, box_top = 0, box_bottom = 0;
    int list_left = 0, list_right = 0, list_top = 0, list_bottom = 0;
    int cancel_left = 0, cancel_right = 0, cancel_top = 0, cancel_bottom = 0;
};

// Text columns and lines are turned into pixels. With getmaxx() 639, 8 by 8 characters and 80
// columns, the box spans x 215 to 424, the list 312 to 392 and Cancel 239 to 304, outside the
// Hercules case.
Layout layout_for_screen() {
    Layout l;
    l.cw = ui::screen.char_width;
    l.ch = ui::screen.line_height;
    l.hercules = ui::screen.display_class == ui::CLASS_HERCULES;
    const int columns = ui::screen.display_class == ui::CLASS_CGA_LOW ? 40 : 80;
    const int herc_shift = l.hercules ? 10 : 0;
    l.box_left = (platform::getmaxx() - 26 * l.cw) / 2;
    l.box_right = platform::getmaxx() - l.box_left;
    l.box_top = 3 * l.ch;
    l.box_bottom = 20 * l.ch;
    const int middle = (columns + 2) / 2;
    const int first_row = l.box_top / l.ch + 4;
    l.list_left = (middle - 2) * l.cw + herc_shift;
    l.list_right = (middle + 8) * l.cw + herc_shift;
    l.list_top = (first_row - 2) * l.ch;
    l.list_bottom = (first_row + 12) * l.ch;
    l.cancel_left = l.box_left + (l.hercules ? 3 : 3 * l.cw);
    l.cancel_right = l.list_left - l.cw;
    l.cancel_top = l.list_bottom - 4 * l.ch - 2;
    l.cancel_bottom = l.list_bottom;
    return l;
}

// One call of the chooser: the list and which part of it is shown.
struct Chooser {
    Layout at;
    std::string extension;
    std::string whole_name_extension;  // files listed with their extension, e.g. "toml"
    std::vector<std::string> entries;  // entries[0] is entry 1
    // top and last are 1-based entry numbers, while cursor is a row on the screen from 1 to ROWS;
    // the highlighted entry is therefore top + cursor - 1.
    int top = 1, last = 1, cursor = 1;

    int count() const { return static_cast<int>(entries.size()); }
    // Takes entry numbers from 1 to count() and does not check them.
    const std::string& entry(int i) const { return entries[static_cast<std::size_t>(i - 1)]; }
    int row_y(int row) const { return row * (at.ch + 1) + at.list_top; }
};

void draw_highlight(const Chooser& c, bool on) {
    platform::setcolor(on ? 15 : 0);
    // Neighbouring highlights overlap: with 8-pixel lines and the list top at 40, row 1 spans y 47
    // to 57 and row 2 spans 56 to 66.
    platform::rectangle(c.at.list_left + 1, c.row_y(c.cursor) - 2, c.at.list_right - 1, c.row_y(c.cursor + 1) - 1);
}

// The highlight's top edge lies outside the row bands that a redraw clears.
void remove_highlight(const Chooser& c) {
    ui::hide_pointer();
    draw_highlight(c, false);
    ui::show_pointer();
}

void redraw_rows(const Chooser& c) {
    ui::hide_pointer();
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::setcolor(1);
    for (int row = 1; row <= c.last - c.top + 1; ++row) {
        platform::bar(c.at.list_left + 1, c.row_y(row) - 1, c.at.list_right - 1, c.row_y(row + 1) - 1);
        platform::outtextxy(c.at.list_left + 5, c.row_y(row), c.entry(c.top + row - 1));
    }
    // Drawn last, because the bars above would wipe it out.
    draw_highlight(c, true);
    ui::show_pointer();
}

void move_cursor(Chooser& c, int row) {
    ui::hide_pointer();
    // The old highlight is erased before the new one is drawn, since erasing it afterwards would
    // cut into the edges they share.
    draw_highlight(c, false);
    c.cursor = row;
    draw_highlight(c, true);
    ui::show_pointer();
}

// Shifts the window by whole entries while the cursor stays on its row, so the highlighted entry
// changes too. Callers check first that the window stays within 1 to count().
void scroll(Chooser& c, int by) {
    c.top += by;
    c.last += by;
    redraw_rows(c);
}

// The current directory, shortened at its start to what fits in the box.
std::string directory_line(const Layout& at) {
    // At least 4, so that the three dots leave room for one character of the path. With room for
    // 23, a path of 30 characters shows the dots and its last 20.
    const std::size_t room = static_cast<std::size_t>(std::max(4, (at.box_right - at.box_left - 20) / at.cw));
    std::string dir = platform::current_directory();
    if (dir.size() > room) dir = "..." + dir.substr(dir.size() - (room - 3));
    return dir;
}

void draw_frame(const Chooser& c) {
    const Layout& at = c.at;
    ui::frame_box(at.box_left, at.box_top, at.box_right, at.box_bottom, 0, false);
    platform::setcolor(1);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::THICK_WIDTH);
    platform::rectangle(at.box_left, at.box_top, at.box_right, at.box_bottom);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
    platform::outtextxy(at.box_left + 10, at.box_top + at.ch, directory_line(at));
    platform::rectangle(at.list_left, at.list_top + at.ch / 2, at.list_right, at.list_bottom);
    if (at.hercules) {
        platform::outtextxy(at.cancel_left + 2, at.cancel_top + at.ch, "Cancel");
        platform::outtextxy(at.cancel_left + 5, at.cancel_bottom - 2 * at.ch, "(Esc)");
    } else {
        platform::outtextxy(at.cancel_left + 3 * at.cw / 2, at.cancel_top + at.ch, "Cancel");
        platform::outtextxy(at.cancel_left + 7 * at.cw / 4, at.cancel_bottom - 2 * at.ch, "(Esc)");
    }
    platform::rectangle(at.cancel_left, at.cancel_top, at.cancel_right, at.cancel_bottom);
}

void draw_chooser(Chooser& c) {
    bool ok = true;
    build_entry_list(c.extension, c.entries, ok, c.whole_name_extension);
    // The list still holds its path entry after a failed search, so the user can go on and choose
    // another directory.
    if (!ok) ui::error_box("Bad Drive or Path", "");
    ui::hide_pointer();
    c.at = layout_for_screen();
    draw_frame(c);
    c.top = 1;
    c.last = std::min(c.count(), ROWS);
    c.cursor = 1;
    if (c.count() == 1) {
        platform::setcolor(1);
        // This is exactly where row 2 starts, so the redraw below, which clears row 1 alone when
        // there is one entry, leaves the words standing.
        platform::outtextxy(c.at.list_left + 5, c.at.list_top + 2 * c.at.ch + 2, "NO FILES");
    }
    ui::show_pointer();
    redraw_rows(c);
}

enum class Action { None, Enter, Esc };

// Resting the pointer just below or above the list scrolls it, paced to
// about twenty lines a second.
void scroll_at_edges(Chooser& c, int y) {
    const Layout& at = c.at;
    const bool down = at.list_bottom < y && y < at.list_bottom + at.ch && c.last < c.count();
    const bool up = at.list_top - at.ch < y && y < at.list_top && c.top > 1;
    if (down) scroll(c, 1);
    if (up) scroll(c, -1);
    if (down || up) platform::delay(SCROLL_PAUSE_MS);
}

// The highlight follows the pointer over the list. A click on the list or on
// Cancel acts once the button is released.
Action poll_pointer(Chooser& c) {
    if (!ui::pointer.pointer_present) return Action::None;
    ui::read_pointer();
    const int x = ui::pointer.pointer_x, y = ui::pointer.pointer_y;
    const Layout& at = c.at;
    const bool in_list_columns = at.list_left < x && x < at.list_right;
    const bool on_list = in_list_columns && at.list_top < y && y < at.list_bottom;
    if (on_list) {
        // Inverts row_y: with 8-pixel lines and the list top at 40, y 60 gives 20 / 9 = row 2. The
        // gap above the first row gives 0 and is refused, as are rows past the last entry.
        const int row = (y - at.list_top) / (at.ch + 1);
        if (row != c.cursor && row > 0 && row + c.top <= c.count() + 1 && row <= ROWS) move_cursor(c, row);
    } else if (in_list_columns) {
        scroll_at_edges(c, y);
    }
    if (ui::pointer.pointer_buttons == 0) return Action::None;
    const bool on_cancel = at.cancel_left < x && x < at.cancel_right && at.cancel_top < y && y < at.cancel_bottom;
    if (!on_list && !on_cancel) return Action::None;
    // The result rests on the position read before this wait, so moving away with the button held
    // changes nothing, and the same press is not taken again by the next poll.
    ui::wait_buttons_up();
    return on_list ? Action::Enter : Action::Esc;
}

Action poll_keys(Chooser& c) {
    if (!ui::key_pressed()) return Action::None;
    std::uint8_t character = 0;
    std::uint16_t scan = 0;
    ui::read_key(character, scan);
    switch (scan) {
    case ui::SCAN_HOME:
        // Must come before cursor changes, because the highlight is erased at the row cursor
        // names.
        remove_highlight(c);
        c.top = 1, c.last = std::min(c.count(), ROWS), c.cursor = 1;
        redraw_rows(c);
        return Action::None;
    case ui::SCAN_END:
        remove_highlight(c);
        // With 30 entries this gives top 20 and cursor 11; with 5 it gives top 1 and cursor 5.
        c.last = c.count(), c.top = std::max(1, c.count() - (ROWS - 1)), c.cursor = c.last - c.top + 1;
        redraw_rows(c);
        return Action::None;
    case ui::SCAN_DOWN:
        // cursor + top is the number of the next entry. The highlight moves down while there is a
        // row for it; on the bottom row the list scrolls under it instead, until the last entry
        // shows.
        if (c.cursor < ROWS && c.cursor + c.top <= c.count()) move_cursor(c, c.cursor + 1);
        else if (c.last < c.count()) scroll(c, 1);
        return Action::None;
    case ui::SCAN_UP:
        if (c.cursor > 1) move_cursor(c, c.cursor - 1);
        else if (c.top > 1) scroll(c, -1);
        return Action::None;
    default: break;
    }
    if (character == ui::CHAR_ESC) return Action::Esc;
    if (character == ui::CHAR_ENTER) return Action::Enter;
    return Action::None;
}

// An empty answer or a refused path leaves the list as it was. A successful change rebuilds it
// from entry 1, and the new directory stays current even if the user then presses Esc.
void ask_for_path(Chooser& c) {
    std::string answer;
    ui::ask_box(true, answer, "Enter new Drive", "and/or Path", true);
    if (answer.empty()) return;
    if (!platform::change_directory(answer)) {
        ui::error_box("Bad Path or Drive", "");
        return;
    }
    draw_chooser(c);
}

}  // namespace

std::string ask_file_name() {
    std::string answer = file_chooser.last_file_name;
    ui::ask_box(true, answer, "    Enter file name", platform::current_directory(), false);
    const std::size_t slash = answer.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = answer.substr(start);
    // A text graph keeps its name whole: the short names are the binary file's.
    if (name != "." && name != ".." && !is_graph_text_name(name)) {
        // Without a dot, find gives npos, and the minimum then keeps the name at its own length.
        name.resize(std::min(name.find('.'), name.size()));
        if (name.size() > FILE_NAME_MAX) name.resize(FILE_NAME_MAX);
    }
    answer = answer.substr(0, start) + name;
    file_chooser.last_file_name = answer;
    return answer;
}

void build_entry_list(const std::string& extension, std::vector<std::string>& entries, bool& ok,
                      const std::string& whole_name_extension) {
    entries.assign(1, PATH_ENTRY);
    std::vector<platform::DirEntry> found;
    ok = platform::find_files("*." + extension, false, found);
    std::vector<platform::DirEntry> whole;
    if (ok && !whole_name_extension.empty()) ok = platform::find_files("*." + whole_name_extension, false, whole);
    for (const platform::DirEntry& file : found) {
        // The limit counts the path entry too. Names from the first search are added first, so
        // those listed whole are the ones dropped when room runs out.
        if (static_cast<int>(entries.size()) >= CHOOSER_ENTRIES) break;
        if (file.is_directory) continue;
        std::string name = file.name.substr(0, file.name.find('.'));
        if (name.size() > FILE_NAME_MAX) name.resize(FILE_NAME_MAX);
        entries.push_back(name);
    }
    for (const platform::DirEntry& file : whole) {
        if (static_cast<int>(entries.size()) >= CHOOSER_ENTRIES) break;
        if (!file.is_directory) entries.push_back(file.name);
    }
    // Sorting starts after the path entry, which must stay entry 1 because choose_file recognises
    // it by that number.
    std::sort(entries.begin() + 1, entries.end());
}

// name is written only when a file is chosen, and it carries no directory: it refers to the
// directory current at that moment. Every way out of the loop is a break, so the saved screen is
// put back each time.
void choose_file(const std::string& extension, std::string& name, bool& chosen,
                 const std::string& whole_name_extension) {
    chosen = false;
    save_screen();
    Chooser c;
    // Both extensions must be set before draw_chooser, which searches with them.
    c.extension = extension;
    c.whole_name_extension = whole_name_extension;    draw_chooser(c);
    for (;;) {
        Action action = poll_pointer(c);
        if (action == Action::None) ui::await_input();
        if (action == Action::None) action = poll_keys(c);
        if (action == Action::Esc) break;
        if (action != Action::Enter) continue;
        if (c.top + c.cursor - 1 == 1) {
            ask_for_path(c);
            continue;
        }
        name = c.entry(c.top + c.cursor - 1);
        file_chooser.last_file_name = name;
        chosen = true;
        break;
    }
    ui::full_viewport();
    restore_screen();
}

}  // namespace files
