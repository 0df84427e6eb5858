// Interim boxes: no screen yet, nothing is shown and questions answer no.
#include "ui/message_box.h"

namespace ui {

ListBox list_box;

void error_box(const std::string&, const std::string&) {}
void ask_box(bool, std::string& answer, const std::string&, const std::string&, bool) { answer.clear(); }
void bottom_line(const std::string&, int) {}
void clear_bottom_line() {}
void clear_inside(int, int, int, int) {}
void invert_area(int, int, int, int) {}
void clear_screen() {}
void full_viewport() {}
void frame_box(int, int, int, int, int, bool) {}
int row_baseline(int n) { return list_box.top + n * (8 + 4) + 8; }
void list_row_text(const std::string&, int, int) {}
void mark_row(int, bool) {}
void fill_row(int) {}
bool pointer_on_row(int) { return false; }

}  // namespace ui
