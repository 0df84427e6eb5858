// The depth-sorted display list: sorted insertion from the last inserted
// node, the painting of each kind of item, and its release.
#include "render/display_list.h"

#include <new>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace render {

DisplayListState display_list;

namespace {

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

// Places node by its depth, walking from the last inserted node r: toward
// the far end past deeper-than-x nodes, toward the near end past shallower
// ones, and right before r on a tie.
void link_by_depth(DisplayNode* node) {
    const Real x = node->item.depth;
    DisplayNode* r = display_list.last;
    if (x < r->item.depth) {
        DisplayNode* n = r;
        while (n && n->item.depth > x) n = n->prev;
        if (n) link_after(n, node);
        else link_before(display_list.head, node);
    } else if (x > r->item.depth) {
        DisplayNode* n = r;
        DisplayNode* tail = r;
        while (n && n->item.depth < x) {
            tail = n;
            n = n->next;
        }
        if (n) link_before(n, node);
        else link_after(tail, node);
    } else {
        link_before(r, node);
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
    void* block = nullptr;
    if (platform::largest_free_block() >= static_cast<std::int64_t>(sizeof(DisplayNode)))
        block = platform::heap_alloc(sizeof(DisplayNode));
    if (!block) {
        report_overflow();
        return;
    }
    auto* node = new (block) DisplayNode{item, nullptr, nullptr};
    if (!display_list.head) display_list.head = node;
    else link_by_depth(node);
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
    DisplayNode* n = display_list.head;
    while (n) {
        DisplayNode* next = n->next;
        n->~DisplayNode();
        platform::heap_free(n);
        n = next;
    }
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
