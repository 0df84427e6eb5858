// The list rows of the menu bar and the editors.
#include "ui/list_rows.h"

#include "platform/graphics.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace ui {

ListBox list_box;

// Bottom edge of row n; rows are line_height + 4 apart. With top 20 and line_height 8, row 1 ends
// at 20 + 12 + 8 = 40 and starts at 28, where row 0 ends.
int row_baseline(int n) { return list_box.top + n * (screen.line_height + 4) + 8; }

void list_row_text(const std::string& text, int n, int colour) {
    const int previous = platform::getcolor();
    platform::moveto(list_box.left + 7, list_box.top + n * (screen.line_height + 4) - 1);
    platform::setcolor(colour);
    platform::outtext(text);
    platform::setcolor(previous);
}

// Neighbouring rows share an edge line, so unmarking a row also blanks that edge of a marked
// neighbour: unmark the old row before marking the new one.
void mark_row(int n, bool on) {
    hide_pointer();
    const int previous = platform::getcolor();
    const int y = row_baseline(n);
    platform::setcolor(on ? 1 : 0);
    platform::rectangle(list_box.left + 1, y, list_box.left + list_box.width, y - screen.line_height - 4);
    platform::setcolor(previous);
    show_pointer();
}

void fill_row(int n) {
    hide_pointer();
    const int y = row_baseline(n);
    frame_box(list_box.left + 1, y - screen.line_height - 4, list_box.left + list_box.width, y, 0, false);
    show_pointer();
}

// Tests the stored pointer position without reading it afresh; the strict comparisons leave a
// shared edge in neither row.
bool pointer_on_row(int n) {
    const int x = pointer.pointer_x, y = pointer.pointer_y;
    const int baseline = row_baseline(n);
    return list_box.left + 1 < x && x < list_box.left + 1 + list_box.width &&
           baseline - screen.line_height - 4 < y && y < baseline;
}

}  // namespace ui
