// The flow drawer: seeds one particle per grid point of the flow layer's
// domain in a list of heap nodes, then advances all of them together through
// the velocity layer by Euler or Runge-Kutta steps, drawing each step.
#include "render/flow_drawer.h"

#include <new>

#include "document/graph_document.h"
#include "layers/layer_chain.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/math_fault.h"
#include "render/colour_ramp.h"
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

Vec3 along(const Vec3& p, const Real& h, const Vec3& v) { return {p.x + h * v.x, p.y + h * v.y, p.z + h * v.z}; }

// The field's velocity at p; false where it has none there.
bool velocity(int field, const Vec3& p, Vec3& v) {
    bool failed = true;
    layers::evaluate_layers(field, p, frame_loop.t_current, v, failed);
    return !failed;
}

struct Tracing {
    int layer;
    bool measuring;  // take the speeds into the layer's range, draw nothing
    Real lift;
};

// One step of every path, each drawn as a segment (in the colour of its speed
// when colouring by value); a path whose step fails stays put.
void trace_pass(const Tracing& tracing, SeedNode* head, bool& stop) {
    const auto& layer = document::graph.layers[tracing.layer];
    const bool by_value = colours_by_value();
    const Real lift = tracing.lift;
    for (SeedNode* n = head->next; n && !stop; n = n->next) {
        const Vec3 p = n->point;
        Vec3 next, v;
        if (flow_step(layer.opr1, layer.flow_increment, p, next, v)) {
            if (tracing.measuring) {
                widen_range(colour_ramp.ranges[tracing.layer], length_of(v));
            } else {
                if (by_value) platform::setcolor(value_colour(tracing.layer, length_of(v)));
                draw_segment3({next.x, next.y, next.z + lift}, {p.x, p.y, p.z + lift}, true);
            }
            n->point = next;
        }
        ui::key_or_click(stop);
    }
}

// Seeds the paths and traces them through every pass. Seeding and a measuring
// walk draw nothing, so none of their polls is an idle moment.
void trace_paths(const Tracing& tracing, bool& stop) {
    const auto& layer = document::graph.layers[tracing.layer];
    SeedNode* head = new_seed(Vec3{});
    if (!head) return;
    platform::host_busy(true);
    seed_grid(layer.base, head, stop);
    if (!tracing.measuring) platform::host_busy(false);
    const int passes = layer.flow_iterations > 1 ? layer.flow_iterations : 1;
    for (int i = 1; i <= passes && !stop; ++i) trace_pass(tracing, head, stop);
    if (tracing.measuring) platform::host_busy(false);
    free_seeds(head);
}

}  // namespace

void draw_flow_layer(int L, bool& stop) {
    const Real lift = stagger_lift(L);
    // Colouring by speed needs the range of the speeds first: the paths are
    // traced twice, the first time without drawing.
    if (colours_by_value()) trace_paths({L, true, lift}, stop);
    trace_paths({L, false, lift}, stop);
    if (colours_by_value()) platform::setcolor(document::graph.layers[L].color);
}

bool flow_step(int field, const Real& h, const Vec3& p, Vec3& next, Vec3& v1) {
    if (!velocity(field, p, v1)) return false;
    if (document::graph.flow_integrator == document::RungeKutta) {
        const Real half = h / Real(2), sixth = h / Real(6), two = 2;
        Vec3 v2, v3, v4;
        if (!velocity(field, along(p, half, v1), v2) || !velocity(field, along(p, half, v2), v3) ||
            !velocity(field, along(p, h, v3), v4))
            return false;
        next = {p.x + sixth * (v1.x + two * v2.x + two * v3.x + v4.x),
                p.y + sixth * (v1.y + two * v2.y + two * v3.y + v4.y),
                p.z + sixth * (v1.z + two * v2.z + two * v3.z + v4.z)};
    } else {
        next = along(p, h, v1);
    }
    return platform::consult_math_fault() == 0;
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
