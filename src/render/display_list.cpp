// The depth-sorted display list: the items as inserted with their depths as
// keys, their painting order worked out in one sort when it is needed, the
// painting of each kind of item, and its release.
#include "render/display_list.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The sort's digits: as few passes as cover the keys' spread in digits of
// at most MAX_DIGIT_BITS bits, whose counts stay in the nearest cache.
constexpr int MAX_DIGIT_BITS = 11;
constexpr int MAX_PASSES = (80 + MAX_DIGIT_BITS - 1) / MAX_DIGIT_BITS;
constexpr std::size_t MAX_DIGIT_VALUES = std::size_t{1} << MAX_DIGIT_BITS;

// Working space of the ordering, kept from frame to frame: the sort's
// second buffer and each digit's counts; next and prev, which link the ties
// or the walk's items, a run of ties and the ties as placed; the depths the
// walk compares.
struct OrderScratch {
    GrowingArray<DepthEntry> spare;
    std::array<std::array<std::uint32_t, MAX_DIGIT_VALUES>, MAX_PASSES> counts{};
    std::vector<std::int32_t> next, prev, ties, placed;
    std::vector<Real> depths;
};
OrderScratch scratch;

// ---- Keys -------------------------------------------------------------------

// An entry's key as one whole number, and the bits that number needs; each
// build uses the overloads of its own entry.
[[maybe_unused]] std::uint64_t key_of(const DepthEntry48& e) { return e.key_low; }
[[maybe_unused]] unsigned __int128 key_of(const DepthEntry80& e) {
    return (static_cast<unsigned __int128>(e.key_high) << 64) | e.key_low;
}
using Key = DepthKey;
static_assert(std::is_same_v<decltype(key_of(DepthEntry{})), Key>);

int bits_of(std::uint64_t v) { return static_cast<int>(std::bit_width(v)); }
[[maybe_unused]] int bits_of(unsigned __int128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 64 + bits_of(high) : bits_of(static_cast<std::uint64_t>(v));
}

[[maybe_unused]] void set_key(DepthEntry48& e, const RealOrderKey& key) { e.key_low = key.low; }
[[maybe_unused]] void set_key(DepthEntry80& e, const RealOrderKey& key) {
    e.key_low = key.low;
    e.key_high = key.high;
}

[[maybe_unused]] Real depth_of(const DepthEntry48& e) {
    Real depth = 0;
    real_from_order_key({e.key_low, 0, true}, depth);
    return depth;
}
[[maybe_unused]] Real depth_of(const DepthEntry80& e) {
    Real depth = 0;
    real_from_order_key({e.key_low, e.key_high, true}, depth);
    return depth;
}

// Without a branch, as depths along a mesh rise and fall unforeseeably.
DepthStep step_between(Key before, Key key) {
    return static_cast<DepthStep>(static_cast<unsigned>(key < before) | static_cast<unsigned>(before < key) << 1);
}

// ---- The order --------------------------------------------------------------

// How the sort cuts the keys, less the smallest, into digits.
struct DigitPlan {
    Key lowest = 0;
    int passes = 0, bits = 0;
    unsigned digit(const DepthEntry& e, int d) const {
        return static_cast<unsigned>((key_of(e) - lowest) >> (bits * d)) & ((1u << bits) - 1);
    }
};

DigitPlan plan_digits(const GrowingArray<DepthEntry>& entries) {
    Key lowest = key_of(entries[0]), highest = lowest;
    for (const DepthEntry& e : entries) {
        const Key key = key_of(e);
        lowest = std::min(lowest, key);
        highest = std::max(highest, key);
    }
    DigitPlan plan;
    plan.lowest = lowest;
    const int width = bits_of(highest - lowest);
    plan.passes = (width + MAX_DIGIT_BITS - 1) / MAX_DIGIT_BITS;
    plan.bits = plan.passes == 0 ? 0 : (width + plan.passes - 1) / plan.passes;
    return plan;
}

// The entries into order by key, digit by digit from the lowest, each moved
// whole so that every pass reads in sequence; each pass keeps the order of
// equal digits, so that equal keys stay in insertion order. A digit that
// every key shares takes no pass.
void radix_sort(GrowingArray<DepthEntry>& entries) {
    const DigitPlan plan = plan_digits(entries);
    if (plan.passes == 0) return;
    const std::size_t values = std::size_t{1} << plan.bits;
    for (int d = 0; d < plan.passes; ++d) std::fill_n(scratch.counts[d].begin(), values, 0);
    for (const DepthEntry& e : entries)
        for (int d = 0; d < plan.passes; ++d) ++scratch.counts[d][plan.digit(e, d)];
    GrowingArray<DepthEntry>& spare = scratch.spare;
    spare.resize_to_overwrite(entries.size());
    for (int d = 0; d < plan.passes; ++d) {
        std::array<std::uint32_t, MAX_DIGIT_VALUES>& at = scratch.counts[d];
        if (at[plan.digit(entries[0], d)] == entries.size()) continue;
        std::uint32_t sum = 0;
        for (std::size_t v = 0; v < values; ++v) sum += std::exchange(at[v], sum);
        DepthEntry* to = spare.data();
        for (const DepthEntry& e : entries) to[at[plan.digit(e, d)]++] = e;
        entries.swap(spare);
    }
}

// The entries back in insertion order, after a sort.
void unsort_entries() {
    DisplayListState& list = display_list;
    if (!list.sorted) return;
    GrowingArray<DepthEntry>& spare = scratch.spare;
    spare.resize_to_overwrite(list.entries.size());
    for (const DepthEntry& e : list.entries) spare[static_cast<std::size_t>(e.item)] = e;
    list.entries.swap(spare);
    list.sorted = false;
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
        switch (display_list.items[static_cast<std::size_t>(ties[m])].step) {
        case DepthBelow:
            link_after(tail, m);
            tail = m;
            break;
        case DepthAbove: link_before(head, m, head); break;
        default: link_before(m - 1, m, head); break;
        }
    }
    std::vector<std::int32_t>& placed = scratch.placed;
    placed.clear();
    for (std::int32_t m = head; m != NONE; m = next[m]) placed.push_back(ties[m]);
    std::copy(placed.begin(), placed.end(), ties.begin());
}

// The sorted entries from i to j, of one key, with their items placed.
void order_tied_entries(std::size_t i, std::size_t j) {
    GrowingArray<DepthEntry>& entries = display_list.entries;
    std::vector<std::int32_t>& ties = scratch.ties;
    ties.clear();
    for (std::size_t m = i; m < j; ++m) ties.push_back(std::int32_t{entries[m].item});
    order_ties(ties);
    for (std::size_t m = i; m < j; ++m) entries[m].item = ties[m - i];
}

void order_by_sort() {
    GrowingArray<DepthEntry>& entries = display_list.entries;
    unsort_entries();
    radix_sort(entries);
    display_list.sorted = true;
    for (std::size_t i = 0, j = 0; i < entries.size(); i = j) {
        const Key key = key_of(entries[i]);
        for (j = i + 1; j < entries.size() && key_of(entries[j]) == key;) ++j;
        if (j - i > 1) order_tied_entries(i, j);
    }
}

// Every item's depth by its number, from the keys in insertion order.
const std::vector<Real>& depths_by_item() {
    std::vector<Real>& depths = scratch.depths;
    depths.resize(display_list.entries.size());
    for (std::size_t k = 0; k < depths.size(); ++k) depths[k] = depth_of(display_list.entries[k]);
    return depths;
}

// The walk itself, item by item from the one inserted before: toward the
// far end past deeper items, toward the near end past shallower ones, and
// right before it on a tie.
void order_by_walk() {
    unsort_entries();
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

// The painting order, worked out once after the last insertion: the
// entries sorted, or with walk_only the order by the walk.
void work_out_order() {
    DisplayListState& list = display_list;
    if (list.ordered) return;
    list.order.clear();
    if (!list.items.empty()) {
        if (list.walk_only) order_by_walk();
        else order_by_sort();
    }
    list.ordered = true;
}

void report_overflow() {
    ui::beep();
    free_display_list();
    ui::error_box("Error:", "Picture too complicated.");
}

// What the colours of a mesh cell follow from, the same for every cell of a
// picture: the highest colour and whether the class has two colours.
struct CellInk {
    int max_colour = 15;
    bool two_colours = false;
};

CellInk cell_ink() {
    const int cls = platform::display_class();
    return {platform::getmaxcolor(), cls == 1 || cls == 4};
}

// Fill and outline of a mesh cell: the outline stands out from the fill;
// the two-colour classes fill black and outline in colour 1.
void quad_colours(const CellInk& ink, int colour, int& fill, int& outline) {
    fill = colour;
    outline = fill == ink.max_colour ? 1 : ink.max_colour;
    if (ink.two_colours) {
        outline = 1;
        fill = 0;
    }
    if (outline == fill) {
        ++outline;
        if (outline > ink.max_colour) outline = 0;
    }
}

void paint_quad(const CellInk& ink, const ListedItem& item) {
    int fill = 0, outline = 0;
    quad_colours(ink, item.colour, fill, outline);
    const platform::PointType corners[4] = {
        {item.p1.x, item.p1.y}, {item.p2.x, item.p2.y}, {item.p4.x, item.p4.y}, {item.p3.x, item.p3.y}};
    platform::fill_cell_in(corners, fill, outline);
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

void paint_item(const CellInk& ink, const ListedItem& item) {
    const ScreenPoint p = item.p1;
    switch (item.kind) {
    case ItemQuad: paint_quad(ink, item); break;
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

// Paints every item from the farthest on, item_at(i) giving the number of
// the i-th. The items are read in depth order, far apart in memory: each is
// asked for some items ahead so that its reading overlaps the painting.
template <typename ItemAt>
void paint_items(bool& stop, ItemAt item_at) {
    const GrowingArray<ListedItem>& items = display_list.items;
    const std::size_t count = items.size();
    const CellInk ink = cell_ink();
    constexpr std::size_t AHEAD = 16;
    for (std::size_t i = 0; i < count && !stop; ++i) {
        if (i + AHEAD < count) __builtin_prefetch(&items[static_cast<std::size_t>(item_at(i + AHEAD))]);
        paint_item(ink, items[static_cast<std::size_t>(item_at(i))]);
        ui::key_or_click(stop);
    }
}

}  // namespace

void display_insert(const DisplayItem& item) {
    if (!platform::heap_try_charge(DISPLAY_NODE_BYTES)) {
        report_overflow();
        return;
    }
    DisplayListState& list = display_list;
    if (list.items.capacity() == 0) {
        list.items.reserve(ITEMS_KEPT);
        list.entries.reserve(ITEMS_KEPT);
    }
    const RealOrderKey key = real_order_key(item.depth);
    DepthEntry entry{};
    set_key(entry, key);
    const DepthStep step = list.items.empty() ? DepthSame : step_between(list.last_key, key_of(entry));
    entry.item = static_cast<std::int32_t>(list.items.size());
    list.items.push_back({item.p1, item.p2, item.p3, item.p4, item.colour, item.kind, step});
    list.entries.push_back(entry);
    list.last_key = key_of(entry);
    if (!key.exact) list.walk_only = true;
    list.ordered = false;
}

const std::vector<std::int32_t>& display_order() {
    DisplayListState& list = display_list;
    work_out_order();
    if (!list.walk_only && list.order.size() != list.entries.size())
        for (const DepthEntry& e : list.entries) list.order.push_back(std::int32_t{e.item});
    return list.order;
}

std::vector<DisplayItem> listed_items() {
    work_out_order();
    const DisplayListState& list = display_list;
    std::vector<DisplayItem> out;
    const auto add = [&](std::int32_t k, Real depth) {
        const ListedItem& n = list.items[static_cast<std::size_t>(k)];
        out.push_back(DisplayItem{n.p1, n.p2, n.p3, n.p4, n.colour, n.kind, depth});
    };
    if (list.walk_only) {
        const std::vector<Real>& depth = depths_by_item();
        for (const std::int32_t k : list.order) add(k, depth[static_cast<std::size_t>(k)]);
    } else {
        for (const DepthEntry& e : list.entries) add(e.item, depth_of(e));
    }
    return out;
}

void paint_display_list(bool& stop) {
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    work_out_order();
    const DisplayListState& list = display_list;
    if (list.walk_only) paint_items(stop, [&](std::size_t i) { return list.order[i]; });
    else paint_items(stop, [&](std::size_t i) { return list.entries[i].item; });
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
    list.entries.clear();
    list.order.clear();
    list.sorted = list.ordered = list.walk_only = false;
    list.last_key = 0;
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
