// The display list of solid drawing: every drawn primitive with its depth,
// ordered by depth and painted far to near, so that nearer mesh cells cover
// farther ones.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/geometry.h"
#include "platform/real.h"
#include "render/growing_array.h"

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

// What one item takes from the heap budget while listed, the same in both
// programs.
inline constexpr std::int64_t DISPLAY_NODE_BYTES = 104;

// How an item's depth compares with that of the item listed just before it;
// the first item's is DepthSame. The order of ties follows from it alone.
enum DepthStep : std::uint8_t { DepthSame = 0, DepthBelow = 1, DepthAbove = 2 };

// An item as listed: its depth is kept in its key alone.
struct ListedItem {
    ScreenPoint p1, p2, p3, p4;
    std::int16_t colour = 0;
    std::uint8_t kind = ItemQuad;
    std::uint8_t step = DepthSame;
};

// An item's depth key (real_order_key) as it is kept: 8 bytes where the
// key's high part is always 0 (the 48-bit Real), 10 where it is not. Being
// packed, a member is read as a value, never bound to a reference.
struct [[gnu::packed]] StoredKey80 {
    std::uint64_t low;
    std::uint16_t high;
};
using StoredKey = std::conditional_t<REAL_IS_48, std::uint64_t, StoredKey80>;
// A key as one whole number.
using DepthKey = std::conditional_t<REAL_IS_48, std::uint64_t, unsigned __int128>;

// What a listed item holds: its ListedItem, its key, and its place in the
// sort and the sort's second buffer.
static_assert(sizeof(ListedItem) + sizeof(StoredKey) + 2 * sizeof(std::uint64_t) <= DISPLAY_NODE_BYTES);

struct DisplayListState {
    // Every item since the list was last emptied, in the order inserted.
    GrowingArray<ListedItem> items;
    // Every item's key in the order inserted, unless the sort took their
    // memory (keys_in_sorted).
    GrowingArray<StoredKey> keys;
    // Once sorted, in painting order from the farthest on: each item's key
    // less the lowest, cut to its highest bits when the whole would not
    // fit, above its number in number_bits bits.
    GrowingArray<std::uint64_t> sorted;
    bool is_sorted = false;
    // The sorted keys are whole, in the memory the keys had, which they
    // give back when the list grows again.
    bool keys_in_sorted = false;
    DepthKey lowest = 0;
    int number_bits = 0, cut_bits = 0;  // cut_bits: the low bits of each key left out
    // The painting order as item numbers, worked out by the walk or when it
    // is asked for, and kept until the next insertion.
    std::vector<std::int32_t> order;
    bool ordered = false;
    // A depth that keys do not order was listed (a NaN of the 80-bit Real):
    // the walk itself orders the list.
    bool walk_only = false;
    // The key of the last item listed, as one whole number.
    DepthKey last_key = 0;
};

extern DisplayListState display_list;

// Lists a copy of item by depth. The list is ordered as if each item were
// linked in where a walk from the last inserted item r puts it: a depth
// below r's right after the last item not deeper, a depth above r's right
// before the first item not shallower, r's own depth right before r. When
// the heap has less than DISPLAY_NODE_BYTES free: beep, the list is emptied,
// "Picture too complicated." is shown and the item is dropped.
void display_insert(const DisplayItem& item);

// The listed items' numbers in display_list.items from the farthest on, in
// O(n log n) steps (a radix sort of the depth keys and a pass over the
// ties) whatever the view, or by the walk itself when walk_only.
const std::vector<std::int32_t>& display_order();

// The listed items from the farthest on, with their depths.
std::vector<DisplayItem> listed_items();

// Paints every item from the farthest on; a key or a click sets stop and
// leaves the rest unpainted.
void paint_display_list(bool& stop);

// Releases every node; the list is empty afterwards.
void free_display_list();

// Convenience producers.
void display_segment(ScreenPoint a, ScreenPoint b, int colour, Real depth);

}  // namespace render
