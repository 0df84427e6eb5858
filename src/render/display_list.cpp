// The depth-sorted display list: sorted insertion from the last inserted
// node, kept short by a red-black tree over the list; the nodes' pool; the
// painting of each kind of item, and its release.
#include "render/display_list.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace render {

DisplayListState display_list;

namespace {

// Nodes a walk from the last inserted node passes before the index is asked.
constexpr int SHORT_WALK = 8;
// A list this long gets its index; a shorter one is walked alone, its walks
// being short enough.
constexpr std::int32_t INDEX_FROM_NODES = 512;

// ---- The node pool ----------------------------------------------------------

// Nodes are cut from large blocks kept from frame to frame: a frame's
// thousands of nodes then cost no heap call each, lie side by side in the
// order they were made, and touch memory mapped in one step (the first
// touch of page after page was a tenth of a solid picture's time). Each
// node still counts DISPLAY_NODE_BYTES against the heap budget while listed.
constexpr std::size_t NODES_A_BLOCK = platform::POOL_BLOCK_BYTES / sizeof(DisplayNode);
// Blocks kept when the list is freed; those of a larger picture go back.
constexpr std::size_t BLOCKS_KEPT = 2;

struct PoolBlock {
    void operator()(std::byte* block) const { platform::pool_block_free(block); }
};

struct NodePool {
    std::vector<std::unique_ptr<std::byte[], PoolBlock>> blocks;
    std::size_t used = 0;  // nodes handed out since the list was last freed
};
NodePool pool;

// A node holding item, or nullptr when the budget or the host's memory is short.
DisplayNode* new_node(const DisplayItem& item) {
    if (platform::largest_free_block() < DISPLAY_NODE_BYTES) return nullptr;
    if (!platform::heap_charge(DISPLAY_NODE_BYTES)) return nullptr;
    const std::size_t block = pool.used / NODES_A_BLOCK;
    if (block == pool.blocks.size()) {
        auto* raw = static_cast<std::byte*>(platform::pool_block_alloc());
        if (raw == nullptr) {
            platform::heap_uncharge(DISPLAY_NODE_BYTES);
            return nullptr;
        }
        pool.blocks.emplace_back(raw);
    }
    std::byte* slot = pool.blocks[block].get() + (pool.used % NODES_A_BLOCK) * sizeof(DisplayNode);
    ++pool.used;
    return new (slot) DisplayNode{item};
}

// Every node goes back to the pool and its bytes to the budget.
void release_nodes() {
    platform::heap_uncharge(pool.used * DISPLAY_NODE_BYTES);
    pool.used = 0;
    if (pool.blocks.size() > BLOCKS_KEPT) pool.blocks.resize(BLOCKS_KEPT);
}

// ---- The depth index --------------------------------------------------------

// What hung below parent in old's place now hangs there as now (the root
// when parent is nullptr).
void relink(DisplayNode* parent, DisplayNode* old, DisplayNode* now) {
    now->parent = parent;
    if (parent == nullptr) display_list.root = now;
    else if (parent->left == old) parent->left = now;
    else parent->right = now;
}

// n's right child takes n's place and n becomes its left child; the
// in-order walk (the list) stays as it is. rotate_right mirrors it.
void rotate_left(DisplayNode* n) {
    DisplayNode* up = n->right;
    n->right = up->left;
    if (up->left != nullptr) up->left->parent = n;
    relink(n->parent, n, up);
    up->left = n;
    n->parent = up;
}

void rotate_right(DisplayNode* n) {
    DisplayNode* up = n->left;
    n->left = up->right;
    if (up->right != nullptr) up->right->parent = n;
    relink(n->parent, n, up);
    up->right = n;
    n->parent = up;
}

// A new red leaf n under a red parent is mended by recolouring upward and
// at most two rotations, so that no red node has a red child and every path
// from the root meets as many black nodes.
void rebalance(DisplayNode* n) {
    while (n->parent != nullptr && n->parent->red) {
        DisplayNode* p = n->parent;
        DisplayNode* grand = p->parent;  // a red node is never the root
        const bool on_left = p == grand->left;
        DisplayNode* uncle = on_left ? grand->right : grand->left;
        if (uncle != nullptr && uncle->red) {
            p->red = uncle->red = false;
            grand->red = true;
            n = grand;
            continue;
        }
        if (n == (on_left ? p->right : p->left)) {
            on_left ? rotate_left(p) : rotate_right(p);
            p = n;
        }
        p->red = false;
        grand->red = true;
        on_left ? rotate_right(grand) : rotate_left(grand);
        break;
    }
    display_list.root->red = false;
}

// The next count nodes of the list from cursor on as a subtree, halves to
// either side of its middle node, its nodes at red_depth red; returns its
// root. Every level but the deepest is full, so that level alone is red.
DisplayNode* build_subtree(DisplayNode*& cursor, std::int32_t count, int depth, int red_depth) {
    if (count == 0) return nullptr;
    const std::int32_t left_count = (count - 1) / 2;
    DisplayNode* left = build_subtree(cursor, left_count, depth + 1, red_depth);
    DisplayNode* n = cursor;
    cursor = cursor->next;
    n->left = left;
    n->right = build_subtree(cursor, count - 1 - left_count, depth + 1, red_depth);
    for (DisplayNode* c : {n->left, n->right})
        if (c != nullptr) c->parent = n;
    n->red = depth == red_depth;
    return n;
}

// The index over the whole list, in O(n) steps.
void build_index() {
    int red_depth = 0;
    while ((std::int64_t{2} << red_depth) <= std::int64_t{display_list.length} + 1) ++red_depth;
    DisplayNode* cursor = display_list.head;
    display_list.root = build_subtree(cursor, display_list.length, 0, red_depth);
    display_list.root->parent = nullptr;
}

// node becomes a red leaf below parent on the given side.
void attach(DisplayNode* parent, bool on_left, DisplayNode* node) {
    (on_left ? parent->left : parent->right) = node;
    node->parent = parent;
    node->red = true;
    rebalance(node);
}

// ---- The list ---------------------------------------------------------------

void link_after(DisplayNode* at, DisplayNode* node) {
    node->prev = at;
    node->next = at->next;
    if (at->next) at->next->prev = node;
    at->next = node;
}

void link_before(DisplayNode* at, DisplayNode* node) {
    node->next = at;
    node->prev = at->prev;
    if (at->prev) at->prev->next = node;
    else display_list.head = node;
    at->prev = node;
}

// The list and the index get node right before at: in the index as at's
// left leaf, or else as the right leaf of at's list predecessor, which is
// then the last node of at's left subtree. insert_after mirrors it.
void insert_before(DisplayNode* at, DisplayNode* node) {
    DisplayNode* prev = at->prev;
    link_before(at, node);
    if (display_list.root == nullptr) return;
    if (at->left == nullptr) attach(at, true, node);
    else attach(prev, false, node);
}

void insert_after(DisplayNode* at, DisplayNode* node) {
    DisplayNode* next = at->next;
    link_after(at, node);
    if (display_list.root == nullptr) return;
    if (at->right == nullptr) attach(at, false, node);
    else attach(next, true, node);
}

// Where the walk would end, found by descending the index: after every node
// not deeper than x (past_ties), or before every node not shallower.
void insert_by_index(DisplayNode* node, bool past_ties) {
    const Real& x = node->item.depth;
    DisplayNode* parent = nullptr;
    bool on_left = false;
    for (DisplayNode* n = display_list.root; n != nullptr; n = on_left ? n->left : n->right) {
        parent = n;
        on_left = past_ties ? x < n->item.depth : !(n->item.depth < x);
    }
    if (on_left) link_before(parent, node);
    else link_after(parent, node);
    attach(parent, on_left, node);
}

// Places node by its depth, walking from the last inserted node r: toward
// the far end past deeper-than-x nodes, toward the near end past shallower
// ones, and right before r on a tie. With an index, a walk longer than
// SHORT_WALK goes on through it instead, the list being in ascending order.
void link_by_depth(DisplayNode* node) {
    const Real& x = node->item.depth;
    const int limit = display_list.root == nullptr ? -1 : SHORT_WALK;
    DisplayNode* r = display_list.last;
    int steps = 0;
    if (x < r->item.depth) {
        DisplayNode* n = r;
        while (n && n->item.depth > x) {
            if (++steps == limit) return insert_by_index(node, true);
            n = n->prev;
        }
        if (n) insert_after(n, node);
        else insert_before(display_list.head, node);
    } else if (x > r->item.depth) {
        DisplayNode* n = r;
        DisplayNode* tail = r;
        while (n && n->item.depth < x) {
            if (++steps == limit) return insert_by_index(node, false);
            tail = n;
            n = n->next;
        }
        if (n) insert_before(n, node);
        else insert_after(tail, node);
    } else {
        insert_before(r, node);
    }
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

void paint_quad(const DisplayItem& item) {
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

void paint_arrow(const DisplayItem& item) {
    const int style = document::graph.arrow_style;
    platform::setcolor(item.colour);
    platform::setlinestyle(platform::SOLID_LINE, 0, width_if(style == 2 || style == 3));
    platform::line(item.p1.x, item.p1.y, item.p2.x, item.p2.y);
    platform::setlinestyle(platform::SOLID_LINE, 0, width_if(style == 1 || style == 3));
    platform::line(item.p3.x, item.p3.y, item.p2.x, item.p2.y);
    platform::line(item.p4.x, item.p4.y, item.p2.x, item.p2.y);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
}

void paint_item(const DisplayItem& item) {
    const ScreenPoint p = item.p1;
    switch (item.kind) {
    case ItemQuad: paint_quad(item); break;
    case ItemArrow: paint_arrow(item); break;
    case ItemDot:
        platform::setcolor(item.colour);
        platform::putpixel(p.x, p.y + 1, item.colour);
        platform::putpixel(p.x + 1, p.y, item.colour);
        platform::putpixel(p.x, p.y, item.colour);
        platform::putpixel(p.x + 1, p.y + 1, item.colour);
        break;
    case ItemCircle:
        platform::setcolor(item.colour);
        platform::circle(p.x, p.y, 3);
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
    DisplayNode* node = new_node(item);
    if (node == nullptr) {
        report_overflow();
        return;
    }
    if (!(item.depth == item.depth)) {
        display_list.walk_only = true;
        display_list.root = nullptr;
    }
    if (!display_list.head) display_list.head = node;
    else link_by_depth(node);
    ++display_list.length;
    if (display_list.root == nullptr && !display_list.walk_only && display_list.length >= INDEX_FROM_NODES)
        build_index();
    display_list.last = node;
}

void paint_display_list(bool& stop) {
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    for (DisplayNode* n = display_list.head; n && !stop; n = n->next) {
        paint_item(n->item);
        ui::key_or_click(stop);
    }
    platform::setfillstyle(fill.pattern, fill.color);
}

void free_display_list() {
    static_assert(std::is_trivially_destructible_v<DisplayNode>);
    release_nodes();
    display_list = DisplayListState{};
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
