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
constexpr int MAX_PASSES = (64 + MAX_DIGIT_BITS - 1) / MAX_DIGIT_BITS;
constexpr std::size_t MAX_DIGIT_VALUES = std::size_t{1} << MAX_DIGIT_BITS;
// Runs of keys alike in their kept bits that are put in order one by one.
constexpr std::size_t SHORT_RUN = 32;

// Working space of the ordering, kept from frame to frame: the sort's
// second buffer and each digit's counts; next and prev, which link the ties
// or the walk's items, a run of ties and the ties as placed; the depths the
// walk compares.
struct OrderScratch {
    GrowingArray<std::uint64_t> spare;
    std::array<std::array<std::uint32_t, MAX_DIGIT_VALUES>, MAX_PASSES> counts{};
    std::vector<std::int32_t> next, prev, ties, placed;
    std::vector<Real> depths;
};
OrderScratch scratch;

// ---- Keys -------------------------------------------------------------------

using Key = DepthKey;

[[maybe_unused]] Key key_of(std::uint64_t stored) { return stored; }
[[maybe_unused]] Key key_of(StoredKey80 stored) {
    return (static_cast<unsigned __int128>(stored.high) << 64) | stored.low;
}

[[maybe_unused]] void set_key(std::uint64_t& stored, const RealOrderKey& key) { stored = key.low; }
[[maybe_unused]] void set_key(StoredKey80& stored, const RealOrderKey& key) {
    stored.low = key.low;
    stored.high = key.high;
}

int bits_of(std::uint64_t v) { return static_cast<int>(std::bit_width(v)); }
[[maybe_unused]] int bits_of(unsigned __int128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 64 + bits_of(high) : bits_of(static_cast<std::uint64_t>(v));
}

Real depth_of(Key key) {
    RealOrderKey order_key{static_cast<std::uint64_t>(key), 0, true};
    if constexpr (!REAL_IS_48) order_key.high = static_cast<std::uint16_t>(key >> 64);
    Real depth = 0;
    real_from_order_key(order_key, depth);
    return depth;
}

// Without a branch, as depths along a mesh rise and fall unforeseeably.
DepthStep step_between(Key before, Key key) {
    return static_cast<DepthStep>(static_cast<unsigned>(key < before) | static_cast<unsigned>(before < key) << 1);
}

// ---- Sorted keys ------------------------------------------------------------

std::int32_t number_of(std::uint64_t sorted) {
    return static_cast<std::int32_t>(sorted & ((std::uint64_t{1} << display_list.number_bits) - 1));
}

// The part of a sorted key that orders it: its key less the lowest, cut.
std::uint64_t kept_of(std::uint64_t sorted) { return sorted >> display_list.number_bits; }

std::uint64_t sorted_key(Key key, std::size_t number) {
    const DisplayListState& list = display_list;
    return static_cast<std::uint64_t>((key - list.lowest) >> list.cut_bits) << list.number_bits | number;
}

// The whole key of a sorted item.
Key key_of_sorted(std::uint64_t sorted) {
    const DisplayListState& list = display_list;
    if (list.keys_in_sorted) return static_cast<Key>(kept_of(sorted)) + list.lowest;
    return key_of(list.keys[static_cast<std::size_t>(number_of(sorted))]);
}

// How the keys become sorted keys: the lowest, the bits of an item's
// number, and the low bits of the keys left out where the spread and the
// number would not fit 64 bits. Returns the bits kept of each key.
int plan_sorted_keys() {
    DisplayListState& list = display_list;
    Key lowest = key_of(list.keys[0]), highest = lowest;
    for (const StoredKey& stored : list.keys) {
        const Key key = key_of(stored);
        lowest = std::min(lowest, key);
        highest = std::max(highest, key);
    }
    list.lowest = lowest;
    list.number_bits = std::max(1, bits_of(static_cast<std::uint64_t>(list.keys.size() - 1)));
    const int width = bits_of(highest - lowest);
    list.cut_bits = std::max(0, width + list.number_bits - 64);
    return width - list.cut_bits;
}

// Where the whole keys fit and a sorted key is as wide as a stored one,
// the keys become sorted keys in their own memory.
[[maybe_unused]] bool sort_in_place(GrowingArray<std::uint64_t>& keys) {
    DisplayListState& list = display_list;
    if (list.cut_bits != 0) return false;
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = sorted_key(key_of(keys[k]), k);
    list.sorted.swap(keys);
    list.keys_in_sorted = true;
    return true;
}
[[maybe_unused]] bool sort_in_place(GrowingArray<StoredKey80>&) { return false; }

// The sorted keys into order by their kept bits, digit by digit from the
// lowest, each pass keeping the order of equal digits, so that keys alike
// stay in insertion order. A digit that every key shares takes no pass.
void radix_sort(GrowingArray<std::uint64_t>& values, int key_bits) {
    const int passes = (key_bits + MAX_DIGIT_BITS - 1) / MAX_DIGIT_BITS;
    if (passes == 0) return;
    const int bits = (key_bits + passes - 1) / passes, shift = display_list.number_bits;
    const std::size_t digit_values = std::size_t{1} << bits;
    const auto digit = [&](std::uint64_t v, int d) {
        return static_cast<unsigned>(v >> (shift + bits * d)) & static_cast<unsigned>(digit_values - 1);
    };
    for (int d = 0; d < passes; ++d) std::fill_n(scratch.counts[d].begin(), digit_values, 0);
    for (const std::uint64_t v : values)
        for (int d = 0; d < passes; ++d) ++scratch.counts[d][digit(v, d)];
    GrowingArray<std::uint64_t>& spare = scratch.spare;
    spare.resize_to_overwrite(values.size());
    for (int d = 0; d < passes; ++d) {
        std::array<std::uint32_t, MAX_DIGIT_VALUES>& at = scratch.counts[d];
        if (at[digit(values[0], d)] == values.size()) continue;
        std::uint32_t sum = 0;
        for (std::size_t v = 0; v < digit_values; ++v) sum += std::exchange(at[v], sum);
        std::uint64_t* to = spare.data();
        for (const std::uint64_t v : values) to[at[digit(v, d)]++] = v;
        values.swap(spare);
    }
}

// Sorted keys alike in their kept bits, of keys that may differ below:
// into order by their whole keys, alike ones in insertion order.
void order_by_whole_keys(std::uint64_t* run, std::size_t count) {
    const auto before = [](std::uint64_t a, std::uint64_t b) { return key_of_sorted(a) < key_of_sorted(b); };
    if (count > SHORT_RUN) {
        std::stable_sort(run, run + count, before);
        return;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint64_t v = run[i];
        std::size_t j = i;
        for (; j > 0 && before(v, run[j - 1]); --j) run[j] = run[j - 1];
        run[j] = v;
    }
}

[[maybe_unused]] void keys_back(GrowingArray<std::uint64_t>& keys) { keys.swap(display_list.sorted); }
[[maybe_unused]] void keys_back(GrowingArray<StoredKey80>&) {}

// The keys back in insertion order where the sort took their memory: each
// sorted key swapped to its own place, then made its key again.
void unsort_keys() {
    DisplayListState& list = display_list;
    list.is_sorted = false;
    if (!list.keys_in_sorted) return;
    GrowingArray<std::uint64_t>& sorted = list.sorted;
    for (std::size_t k = 0; k < sorted.size(); ++k)
        for (auto at = static_cast<std::size_t>(number_of(sorted[k])); at != k;
             at = static_cast<std::size_t>(number_of(sorted[k])))
            std::swap(sorted[k], sorted[at]);
    for (std::uint64_t& v : sorted) v = static_cast<std::uint64_t>(key_of_sorted(v));
    keys_back(list.keys);
    list.keys_in_sorted = false;
}

// ---- Ties -------------------------------------------------------------------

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

// The sorted keys from i to j, of one depth, with their items placed: the
// numbers in their low bits rewritten.
void order_tied(std::size_t i, std::size_t j) {
    GrowingArray<std::uint64_t>& sorted = display_list.sorted;
    std::vector<std::int32_t>& ties = scratch.ties;
    ties.clear();
    for (std::size_t m = i; m < j; ++m) ties.push_back(number_of(sorted[m]));
    order_ties(ties);
    const std::uint64_t numbers = (std::uint64_t{1} << display_list.number_bits) - 1;
    for (std::size_t m = i; m < j; ++m) sorted[m] = (sorted[m] & ~numbers) | static_cast<std::uint64_t>(ties[m - i]);
}

// Runs of sorted keys alike in their kept bits: put in order by their
// whole keys where bits were left out, and each run of one depth placed.
void order_runs() {
    GrowingArray<std::uint64_t>& sorted = display_list.sorted;
    const bool cut = display_list.cut_bits != 0;
    for (std::size_t i = 0, j = 0; i < sorted.size(); i = j) {
        const std::uint64_t kept = kept_of(sorted[i]);
        for (j = i + 1; j < sorted.size() && kept_of(sorted[j]) == kept;) ++j;
        if (j - i == 1) continue;
        if (!cut) {
            order_tied(i, j);
            continue;
        }
        order_by_whole_keys(sorted.data() + i, j - i);
        for (std::size_t a = i, b = i; a < j; a = b) {
            const Key key = key_of_sorted(sorted[a]);
            for (b = a + 1; b < j && key_of_sorted(sorted[b]) == key;) ++b;
            if (b - a > 1) order_tied(a, b);
        }
    }
}

void order_by_sort() {
    DisplayListState& list = display_list;
    unsort_keys();
    const int key_bits = plan_sorted_keys();
    if (!sort_in_place(list.keys)) {
        list.sorted.resize_to_overwrite(list.keys.size());
        for (std::size_t k = 0; k < list.keys.size(); ++k) list.sorted[k] = sorted_key(key_of(list.keys[k]), k);
    }
    radix_sort(list.sorted, key_bits);
    list.is_sorted = true;
    order_runs();
}

// Every item's depth by its number, from the keys in insertion order.
const std::vector<Real>& depths_by_item() {
    std::vector<Real>& depths = scratch.depths;
    depths.resize(display_list.keys.size());
    for (std::size_t k = 0; k < depths.size(); ++k) depths[k] = depth_of(key_of(display_list.keys[k]));
    return depths;
}

// The walk itself, item by item from the one inserted before: toward the
// far end past deeper items, toward the near end past shallower ones, and
// right before it on a tie.
void order_by_walk() {
    unsort_keys();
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
// keys sorted, or with walk_only the order by the walk.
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
        if (i + AHEAD < count) {
            // An item may straddle two cache lines: both are asked for.
            const auto* ahead = reinterpret_cast<const char*>(&items[static_cast<std::size_t>(item_at(i + AHEAD))]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(ListedItem) - 1);
        }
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
        list.keys.reserve(ITEMS_KEPT);
    }
    if (list.keys_in_sorted) unsort_keys();
    const RealOrderKey order_key = real_order_key(item.depth);
    StoredKey stored{};
    set_key(stored, order_key);
    const Key key = key_of(stored);
    const DepthStep step = list.items.empty() ? DepthSame : step_between(list.last_key, key);
    list.items.push_back({item.p1, item.p2, item.p3, item.p4, item.colour, item.kind, step});
    list.keys.push_back(stored);
    list.last_key = key;
    if (!order_key.exact) list.walk_only = true;
    list.is_sorted = list.ordered = false;
}

const std::vector<std::int32_t>& display_order() {
    DisplayListState& list = display_list;
    work_out_order();
    if (!list.walk_only && list.order.size() != list.items.size())
        for (const std::uint64_t v : list.sorted) list.order.push_back(number_of(v));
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
        for (const std::uint64_t v : list.sorted) add(number_of(v), depth_of(key_of_sorted(v)));
    }
    return out;
}

void paint_display_list(bool& stop) {
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    work_out_order();
    const DisplayListState& list = display_list;
    if (list.walk_only) paint_items(stop, [&](std::size_t i) { return list.order[i]; });
    else paint_items(stop, [&](std::size_t i) { return number_of(list.sorted[i]); });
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
    if (list.keys_in_sorted) keys_back(list.keys);
    list.items.clear();
    list.keys.clear();
    list.sorted.clear();
    list.order.clear();
    list.is_sorted = list.keys_in_sorted = list.ordered = list.walk_only = false;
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
