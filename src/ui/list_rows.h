// The list rows of the menu bar and the editors: one geometry that the
// current list sets, and its rows written, marked, blanked and hit.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// The current list geometry in pixels; the menu bar and the editors set it.
struct ListBox {
    std::int16_t left = 0, top = 0, width = 0, height = 0;
};

extern ListBox list_box;

// Baseline of list row n.
int row_baseline(int n);

// Writes text on list row n in colour.
void list_row_text(const std::string& text, int n, int colour);

// Frames row n in colour 1 (on) or 0 (off).
void mark_row(int n, bool on);

// Blanks row n.
void fill_row(int n);

// The pointer lies strictly inside row n.
bool pointer_on_row(int n);

}  // namespace ui
