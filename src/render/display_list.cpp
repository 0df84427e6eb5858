// The depth-sorted display list: the items as inserted with their depths as
// keys, their painting order worked out in one sort when it is needed, the
// painting of each kind of item, and its release.
#include "render/display_list.h"

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "render/markers.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace render {

DisplayListState display_list;

namespace {

// Items whose space a list takes at its first item, and keeps when it is
// freed; that of a larger picture goes back. Pages of it that no item
// reaches are never touched.
constexpr std::size_t ITEMS_KEPT = std::size_t{1} << 16;
constexpr std::int32_t NONE = -1;

// The key's 80 bits in digits of 11 bits, lowest first.
constexpr int DIGIT_BITS = 11;
constexpr int KEY_DIGITS = 8;
constexpr std::size_t DIGIT_VALUES = std::size_t{1} << DIGIT_BITS;

// Working space of the ordering, kept from frame to frame: the sort's
// second buffer and each digit's counts; next and prev, which link the ties
// or the walk's items, and the ties as placed; the depths the walk compares.
struct OrderScratch {
    std::vector<std::int32_t> spare;
    std::array<std::array<std::uint32_t, DIGIT_VALUES>, KEY_DIGITS> counts{};
    std::vector<std::int32_t> next, prev, placed;
    std::vector<Real> depths;
};
OrderScratch scratch;

// ---- The order --------------------------------------------------------------

// Item k's key as one whole number.
unsigned __int128 key_of(std::int32_t k) {
    return (static_cast<unsigned __int128>(display_list.key_high[k]) << 64) | display_list.key_low[k];
}

unsigned key_digit(unsigned __int128 key, int d) {
    return static_cast<unsigned>(key >> (DIGIT_BITS * d)) & (DIGIT_VALUES - 1);
}

// The item numbers into order, sorted by key digit by digit from the
// lowest; each pass keeps the order of equal digits, so that equal keys
// stay in insertion order. A digit that every key shares takes no pass.
void radix_sort(std::vector<std::int32_t>& order) {
    const auto count = static_cast<std::int32_t>(display_list.key_low.size());
    for (auto& at : scratch.counts) at.fill(0);
    for (std::int32_t k = 0; k < count; ++k) {
        const unsigned __int128 key = key_of(k);
#pragma GCC unroll 8
        for (int d = 0; d < KEY_DIGITS; ++d) ++scratch.counts[d][key_digit(key, d)];
    }
    order.resize(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) order[k] = k;
    std::vector<std::int32_t>& spare = scratch.spare;
    spare.resize(order.size());
    for (int d = 0; d < KEY_DIGITS; ++d) {
        std::array<std::uint32_t, DIGIT_VALUES>& at = scratch.counts[d];
        if (at[key_digit(key_of(0), d)] == order.size()) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& n : at) sum += std::exchange(n, sum);
        for (const std::int32_t k : order) spare[at[key_digit(key_of(k), d)]++] = k;
        order.swap(spare);
    }
}

void link_links(std::size_t count) {
    if (scratch.next.size() >= count) return;
    scratch.next.resize(count);
    scratch.prev.resize(count);
}

void link_after(std::int32_t at, std::int32_t k) {
    std::vector<std::int32_t>&next = scratch.next, &prev = scratch.prev;
    prev[k] = at;
    next[k] = next[at];
    if (next[at] != NONE) prev[next[at]] = k;
    next[at] = k;
}

void link_before(std::int32_t at, std::int32_t k, std::int32_t& head) {
    std::vector<std::int32_t>&next = scratch.next, &prev = scratch.prev;
    next[k] = at;
    prev[k] = prev[at];
    if (prev[at] != NONE) next[prev[at]] = k;
    else head = k;
    prev[at] = k;
}

// Items of one depth, in insertion order, placed among themselves as the
// walk from the item r inserted just before each places it: from a deeper r
// the walk comes down to them and stops after the last, from a shallower r
// it comes up to them and stops before the first, and when r is one of them
// (the tie before) the item goes right before r. The links are by place
// among the ties, which are rewritten in place.
void order_ties(std::span<std::int32_t> ties) {
    link_links(ties.size());
    std::vector<std::int32_t>&next = scratch.next, &prev = scratch.prev;
    std::int32_t head = 0, tail = 0;
    next[0] = prev[0] = NONE;
    for (std::int32_t m = 1; m < static_cast<std::int32_t>(ties.size()); ++m) {
        const std::int32_t k = ties[m];
        if (key_of(k) < key_of(k - 1)) {
            link_after(tail, m);
            tail = m;
        } else if (key_of(k - 1) < key_of(k)) {
            link_before(head, m, head);
        } else {
            link_before(m - 1, m, head);
        }
    }
    std::vector<std::int32_t>& placed = scratch.placed;
    placed.clear();
    for (std::int32_t m = head; m != NONE; m = next[m]) placed.push_back(ties[m]);
    std::copy(placed.begin(), placed.end(), ties.begin());
}

void order_by_sort() {
    std::vector<std::int32_t>& order = display_list.order;
    radix_sort(order);
    for (std::size_t i = 0, j = 0; i < order.size(); i = j) {
        const unsigned __int128 key = key_of(order[i]);
        for (j = i + 1; j < order.size() && key_of(order[j]) == key;) ++j;
        if (j - i > 1) order_ties(std::span<std::int32_t>(order).subspan(i, j - i));
    }
}

// Every item's depth by its number, from the keys.
const std::vector<Real>& depths_by_item() {
    std::vector<Real>& depths = scratch.depths;
    depths.resize(display_list.key_low.size());
    for (std::size_t k = 0; k < depths.size(); ++k)
        real_from_order_key({display_list.key_low[k], display_list.key_high[k]}, depths[k]);
    return depths;
}

// The walk itself, item by item from the one inserted before: toward the
// far end past deeper items, toward the near end past shallower ones, and
// right before it on a tie.
void order_by_walk() {
    const std::vector<Real>& depth = depths_by_item();
    link_links(depth.size());
    std::vector<std::int32_t>&next = scratch.next, &prev = scratch.prev;
    std::int32_t head = 0;
    next[0] = prev[0] = NONE;
    for (std::int32_t k = 1; k < static_cast<std::int32_t>(depth.size()); ++k) {
        const Real& x = depth[k];
        const std::int32_t r = k - 1;
        if (x < depth[r]) {
            std::int32_t n = r;
            while (n != NONE && depth[n] > x) n = prev[n];
            if (n != NONE) link_after(n, k);
            else link_before(head, k, head);
        } else if (x > depth[r]) {
            std::int32_t n = r, tail = r;
            while (n != NONE && depth[n] < x) n = next[tail = n];
            if (n != NONE) link_before(n, k, head);
            else link_after(tail, k);
        } else {
            link_before(r, k, head);
        }
    }
    for (std::int32_t k = head; k != NONE; k = next[k]) display_list.order.push_back(k);
}

void report_overflow() {
    ui::beep();
    free_display_list();
    ui::error_box("Error:", "Picture too complicated.");
}

// Fill and outline of a mesh cell: the outline stands out from the fill;
// the two-colour classes fill black and outline in colour 1.
void quad_colours(int colour, int& fill, int& outline) {
    const int max_colour = platform::getmaxcolor();
    fill = colour;
    outline = fill == max_colour ? 1 : max_colour;
    const int cls = platform::display_class();
    if (cls == 1 || cls == 4) {
        outline = 1;
        fill = 0;
    }
    if (outline == fill) {
        ++outline;
        if (outline > max_colour) outline = 0;
    }
}

void paint_quad(const ListedItem& item) {
    int fill = 0, outline = 0;
    quad_colours(item.colour, fill, outline);
    const platform::PointType corners[5] = {
        {item.p1.x, item.p1.y}, {item.p2.x, item.p2.y}, {item.p4.x, item.p4.y},
        {item.p3.x, item.p3.y}, {item.p1.x, item.p1.y}};
    const int before = platform::getcolor();
    platform::setfillstyle(platform::SOLID_FILL, fill);
    platform::setcolor(outline);
    platform::fillpoly(5, corners);
    platform::setcolor(before);
}

int width_if(bool thick) { return thick ? platform::THICK_WIDTH : platform::NORM_WIDTH; }

void paint_arrow(const ListedItem& item) {
    const int style = document::graph.arrow_style;
    platform::setcolor(item.colour);
    platform::setlinestyle(platform::SOLID_LINE, 0, width_if(style == 2 || style == 3));
    platform::line(item.p1.x, item.p1.y, item.p2.x, item.p2.y);
    platform::setlinestyle(platform::SOLID_LINE, 0, width_if(style == 1 || style == 3));
    platform::line(item.p3.x, item.p3.y, item.p2.x, item.p2.y);
    platform::line(item.p4.x, item.p4.y, item.p2.x, item.p2.y);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
}

void paint_item(const ListedItem& item) {
    const ScreenPoint p = item.p1;
    switch (item.kind) {
    case ItemQuad: paint_quad(item); break;
    case ItemArrow: paint_arrow(item); break;
    case ItemDot:
        platform::setcolor(item.colour);
        draw_dot(p, item.colour);
        break;
    case ItemCircle:
        platform::setcolor(item.colour);
        draw_circle_marker(p);
        break;
    case ItemSegment:
        platform::setcolor(item.colour);
        platform::line(p.x, p.y, item.p2.x, item.p2.y);
        break;
    default: break;
    }
}

}  // namespace

void display_insert(const DisplayItem& item) {
    if (platform::largest_free_block() < DISPLAY_NODE_BYTES || !platform::heap_charge(DISPLAY_NODE_BYTES)) {
        report_overflow();
        return;
    }
    DisplayListState& list = display_list;
    if (list.items.capacity() == 0) {
        list.items.reserve(ITEMS_KEPT);
        list.key_low.reserve(ITEMS_KEPT);
        list.key_high.reserve(ITEMS_KEPT);
    }
    list.items.push_back({item.p1, item.p2, item.p3, item.p4, item.colour, item.kind});
    const RealOrderKey key = real_order_key(item.depth);
    list.key_low.push_back(key.low);
    list.key_high.push_back(key.high);
    if (!key.exact) list.walk_only = true;
    list.ordered = false;
}

const std::vector<std::int32_t>& display_order() {
    DisplayListState& list = display_list;
    if (list.ordered) return list.order;
    list.order.clear();
    list.order.reserve(list.items.size());
    if (!list.items.empty()) {
        if (list.walk_only) order_by_walk();
        else order_by_sort();
    }
    list.ordered = true;
    return list.order;
}

std::vector<DisplayItem> listed_items() {
    const std::vector<std::int32_t>& order = display_order();
    const std::vector<Real>& depth = depths_by_item();
    std::vector<DisplayItem> out;
    for (const std::int32_t k : order) {
        const ListedItem& n = display_list.items[k];
        out.push_back(DisplayItem{n.p1, n.p2, n.p3, n.p4, n.colour, n.kind, depth[k]});
    }
    return out;
}

void paint_display_list(bool& stop) {
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    const std::vector<std::int32_t>& order = display_order();
    const std::vector<ListedItem>& items = display_list.items;
    // The items are read in depth order, far apart in memory: each is asked
    // for some items ahead so that its reading overlaps the painting.
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < order.size() && !stop; ++i) {
        if (i + AHEAD < order.size()) __builtin_prefetch(&items[order[i + AHEAD]]);
        paint_item(items[order[i]]);
        ui::key_or_click(stop);
    }
    platform::setfillstyle(fill.pattern, fill.color);
}

void free_display_list() {
    DisplayListState& list = display_list;
    platform::heap_uncharge(list.items.size() * DISPLAY_NODE_BYTES);
    if (list.items.capacity() > ITEMS_KEPT) {
        list = DisplayListState{};
        scratch = OrderScratch{};
        return;
    }
    list.items.clear();
    list.key_low.clear();
    list.key_high.clear();
    list.order.clear();
    list.ordered = false;
    list.walk_only = false;
}

void display_segment(ScreenPoint a, ScreenPoint b, int colour, Real depth) {
    DisplayItem item;
    item.p1 = a;
    item.p2 = b;
    item.colour = static_cast<std::int16_t>(colour);
    item.depth = depth;
    item.kind = ItemSegment;
    display_insert(item);
}

}  // namespace render
