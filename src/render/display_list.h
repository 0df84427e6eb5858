// The display list of solid drawing: every drawn primitive with its depth,
// kept in ascending depth order on the heap and painted far to near, so
// that nearer mesh cells cover farther ones; a depth index over the list
// finds the place of an item far from the last inserted one.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

enum ItemKind : std::uint8_t { ItemQuad = 0, ItemArrow = 1, ItemDot = 2, ItemCircle = 3, ItemSegment = 4 };

// Points by kind: a quadrilateral has p1, p2 on one mesh row and p3, p4 on
// the previous row below them; an arrow p1 tail, p2 head, p3 and p4 the
// barb ends; a dot or circle p1; a segment p1 to p2. The kind stands before
// the depth so that the 80-bit depth's alignment pads the item no further.
struct DisplayItem {
    ScreenPoint p1, p2, p3, p4;
    std::int16_t colour = 0;
    std::uint8_t kind = ItemQuad;
    Real depth = 0;  // the turned z: larger is nearer the viewer
};

struct DisplayNode {
    DisplayItem item;
    DisplayNode* next = nullptr;  // nearer
    DisplayNode* prev = nullptr;  // farther
    // The depth index: a red-black tree whose in-order walk is the list.
    DisplayNode* parent = nullptr;
    DisplayNode* left = nullptr;
    DisplayNode* right = nullptr;
    bool red = false;
};

// What one node takes from the heap budget, the same in both programs.
inline constexpr std::int64_t DISPLAY_NODE_BYTES = 104;
static_assert(sizeof(DisplayNode) <= DISPLAY_NODE_BYTES);

struct DisplayListState {
    DisplayNode* head = nullptr;  // the farthest item
    DisplayNode* last = nullptr;  // where the next insertion starts its walk
    // The depth index, built once the list is long enough to need it; until
    // then, and without it, the walk alone places items.
    DisplayNode* root = nullptr;
    std::int32_t length = 0;  // nodes in the list
    // A depth that compares with nothing (a NaN of the 80-bit Real) was
    // listed: the index is dropped and not built again until the list is freed.
    bool walk_only = false;
};

extern DisplayListState display_list;

// Links a copy of item in by depth where a walk from the last inserted node
// r puts it: a depth below r's right after the last node not deeper, a depth
// above r's right before the first node not shallower, r's own depth right
// before r. A short walk is taken as it is; in a list of hundreds of nodes
// the place at the end of a longer one is found through the depth index in
// O(log n) steps. When the heap has less than DISPLAY_NODE_BYTES free: beep,
// the list is emptied, "Picture too complicated." is shown and the item is
// dropped.
void display_insert(const DisplayItem& item);

// Paints every item from the farthest on; a key or a click sets stop and
// leaves the rest unpainted.
void paint_display_list(bool& stop);

// Releases every node; the list is empty afterwards.
void free_display_list();

// Convenience producers.
void display_segment(ScreenPoint a, ScreenPoint b, int colour, Real depth);

}  // namespace render
