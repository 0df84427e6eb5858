// The flow drawer: seeds one particle per grid point of the flow layer's
// domain in a list of heap nodes, then advances all of them together by
// Euler steps through the velocity layer, drawing each step.
#include "render/flow_drawer.h"

#include <new>

#include "document/graph_document.h"
#include "layers/layer_chain.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "render/display_list.h"
#include "render/frame_loop.h"
#include "render/surface_drawer.h"
#include "render/view.h"
#include "render/walk.h"
#include "ui/pointer.h"

namespace render {

namespace {

// One path's current end; the list starts with an empty head node.
struct SeedNode {
    Vec3 point;
    SeedNode* next = nullptr;
};

SeedNode* new_seed(const Vec3& p) {
    void* block = platform::heap_alloc(sizeof(SeedNode));
    return block ? new (block) SeedNode{p, nullptr} : nullptr;
}

void free_seeds(SeedNode* head) {
    while (head) {
        SeedNode* next = head->next;
        head->~SeedNode();
        platform::heap_free(head);
        head = next;
    }
}

struct Axis {
    Real min, max, step;
    bool single;
    Real first() const { return single ? (min + max) / 2 : min; }
    bool within(Real v) const { return v <= max + step / 2; }
};

Axis axis_of(int d, int a) {
    const auto& g = document::graph;
    return {g.domain_min[d][a], g.domain_max[d][a], g.domain_step[d][a], g.domain_subdivisions[d][a] == 1};
}

// Appends a seed for every grid point where the base layer evaluates, in
// z, y, x order; stops early, keeping what it has, when the heap is full or
// a key or a click comes (which also stops the picture).
void seed_grid(int base, SeedNode* head, bool& stop) {
    const int d = frame_loop.current_domain;
    const Axis ax = axis_of(d, 1), ay = axis_of(d, 2), az = axis_of(d, 3);
    SeedNode* tail = head;
    bool z_ended = false;
    for (Real z = az.first(); az.within(z) && !stop && !z_ended; z = walk_next(z, az.step, z_ended)) {
        bool y_ended = false;
        for (Real y = ay.first(); ay.within(y) && !stop && !y_ended; y = walk_next(y, ay.step, y_ended)) {
            bool x_ended = false;
            for (Real x = ax.first(); ax.within(x) && !stop && !x_ended; x = walk_next(x, ax.step, x_ended)) {
                Vec3 start;
                bool failed = true;
                layers::evaluate_layers(base, Vec3{x, y, z}, frame_loop.t_current, start, failed);
                if (!failed) {
                    tail->next = new_seed(start);
                    if (!tail->next) return;
                    tail = tail->next;
                }
                ui::key_or_click(stop);
                if (ax.single) break;
            }
            if (ay.single) break;
        }
        if (az.single) break;
    }
}

// One Euler step of every path; a path whose velocity fails stays put.
void trace_pass(int L, SeedNode* head, Real lift, bool& stop) {
    const auto& layer = document::graph.layers[L];
    const Real h = layer.flow_increment;
    for (SeedNode* n = head->next; n && !stop; n = n->next) {
        const Vec3 p = n->point;
        Vec3 v;
        bool failed = true;
        layers::evaluate_layers(layer.opr1, p, frame_loop.t_current, v, failed);
        if (!failed) {
            const Vec3 next{p.x + h * v.x, p.y + h * v.y, p.z + h * v.z};
            draw_segment3({next.x, next.y, next.z + lift}, {p.x, p.y, p.z + lift}, true);
            n->point = next;
        }
        ui::key_or_click(stop);
    }
}

}  // namespace

void draw_flow_layer(int L, bool& stop) {
    const auto& layer = document::graph.layers[L];
    SeedNode* head = new_seed(Vec3{});
    if (!head) return;
    platform::host_busy(true);  // seeding draws nothing: its polls are no idle moments
    seed_grid(layer.base, head, stop);
    platform::host_busy(false);
    const Real lift = stagger_lift(L);
    const int passes = layer.flow_iterations > 1 ? layer.flow_iterations : 1;
    for (int i = 1; i <= passes && !stop; ++i) trace_pass(L, head, lift, stop);
    free_seeds(head);
}

void draw_segment3(const Vec3& from, const Vec3& to, bool to_list) {
    ScreenPoint a, b;
    Real da = 0, db = 0;
    turn_and_project(from, a, da);
    turn_and_project(to, b, db);
    platform::line(a.x, a.y, b.x, b.y);
    platform::moveto(b.x, b.y);
    if (document::graph.solid && to_list) display_segment(a, b, platform::getcolor(), (da + db) / 2);
}

}  // namespace render
