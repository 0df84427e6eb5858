// The line editor: interim body until the platform's graphics are in place.
#include "ui/line_editor.h"

namespace ui {

LineEditorState line_editor;

void reset_line_editor() { line_editor = LineEditorState{}; }
void show_field(int, int, int, const std::string&, int) {}
void edit_line(std::string&, std::uint16_t& scan, std::uint8_t& key, bool& clicked, int) {
    scan = 0;
    key = 13;
    clicked = false;
}

}  // namespace ui
