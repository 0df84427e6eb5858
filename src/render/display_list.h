// The display list of solid drawing: every drawn primitive with its depth,
// kept in ascending depth order on the heap and painted far to near, so
// that nearer mesh cells cover farther ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

enum ItemKind : std::uint8_t { ItemQuad = 0, ItemArrow = 1, ItemDot = 2, ItemCircle = 3, ItemSegment = 4 };

// Points by kind: a quadrilateral has p1, p2 on one mesh row and p3, p4 on
// the previous row below them; an arrow p1 tail, p2 head, p3 and p4 the
// barb ends; a dot or circle p1; a segment p1 to p2.
struct DisplayItem {
    ScreenPoint p1, p2, p3, p4;
    std::int16_t colour = 0;
    Real depth = 0;  // the turned z: larger is nearer the viewer
    std::uint8_t kind = ItemQuad;
};

struct DisplayNode {
    DisplayItem item;
    DisplayNode* next = nullptr;  // nearer
    DisplayNode* prev = nullptr;  // farther
};

struct DisplayListState {
    DisplayNode* head = nullptr;  // the farthest item
    DisplayNode* last = nullptr;  // where the next insertion starts its walk
};

extern DisplayListState display_list;

// Links a copy of item in by depth, walking from the last inserted node; an
// item of the same depth as that node goes right before it. When the heap
// cannot hold another node: beep, the list is emptied, "Picture too
// complicated." is shown and the item is dropped.
void display_insert(const DisplayItem& item);

// Paints every item from the farthest on; a key or a click sets stop and
// leaves the rest unpainted.
void paint_display_list(bool& stop);

// Releases every node; the list is empty afterwards.
void free_display_list();

// Convenience producers.
void display_segment(ScreenPoint a, ScreenPoint b, int colour, Real depth);

}  // namespace render
