// The vector drawer: walks the grid of a vector layer level by level, draws
// each value as an arrow from its tail (thin or thick body and head), marks
// zero and failed points, and outlines each level through the tails.
#include "render/vector_drawer.h"

#include <cstdlib>

#include "document/graph_document.h"
#include "layers/layer_chain.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/picture_device.h"
#include "platform/sound.h"
#include "render/colour_ramp.h"
#include "render/display_list.h"
#include "render/frame_loop.h"
#include "render/markers.h"
#include "render/surface_drawer.h"
#include "render/view.h"
#include "render/walk.h"
#include "ui/pointer.h"

namespace render {

VectorDrawerState vector_drawer;

namespace {

constexpr int CUT_CLICK_HZ = 220, CUT_CLICK_MS = 20;
constexpr int LONG_AXIS_PX = 100;  // beyond this on one axis the length is taken as the limit
constexpr int BOX_MODE = 3, OUTLINE_IN_BOX = 15;

struct Axis {
    Real min, max, step;
    bool single;
    Real first() const { return single ? (min + max) / 2 : min; }
};

Axis axis_of(int d, int a) {
    const auto& g = document::graph;
    return {g.domain_min[d][a], g.domain_max[d][a], g.domain_step[d][a], g.domain_subdivisions[d][a] == 1};
}

Real smallest(Real a, Real b, Real c) {
    Real m = a < b ? a : b;
    return m < c ? m : c;
}

void set_width(bool thick) {
    platform::setlinestyle(platform::SOLID_LINE, 0, thick ? platform::THICK_WIDTH : platform::NORM_WIDTH);
}

void click() {
    platform::sound(CUT_CLICK_HZ);
    platform::delay(CUT_CLICK_MS);
    platform::nosound();
}

// The tails the outline joins: the row's previous one and the first and
// last of the row before.
struct Outline {
    ScreenPoint prev, first, last;
};

struct GridPlace {
    bool first_row, last_row, first_in_row, last_in_row;
};

void outline_line(ScreenPoint from, ScreenPoint to, int colour) {
    platform::line(from.x, from.y, to.x, to.y);
    if (document::graph.solid) display_segment(from, to, colour, vector_drawer.last_depth);
}

void draw_outline(Outline& o, const GridPlace& at, int layer_colour) {
    const int colour = document::graph.axes_mode == BOX_MODE ? OUTLINE_IN_BOX : layer_colour;
    const ScreenPoint tail = vector_drawer.last_tail;
    platform::setcolor(colour);
    if (!at.first_in_row && (at.first_row || at.last_row)) outline_line(o.prev, tail, colour);
    if (at.first_in_row && !at.first_row) outline_line(o.first, tail, colour);
    if (at.last_in_row && !at.first_row) outline_line(o.last, tail, colour);
    platform::setcolor(layer_colour);
    if (at.first_in_row) o.first = tail;
    if (at.last_in_row) o.last = tail;
    o.prev = tail;
}

// Evaluates one grid point and draws its arrow, dot or circle.
void draw_point(int L, const Vec3& grid_point, Real f, Real zmax_lift) {
    auto& g = document::graph;
    const auto& layer = g.layers[L];
    Vec3 v;
    bool failed = true;
    layers::evaluate_layers(L, grid_point, frame_loop.t_current, v, failed);
    Real s = 0;
    int colour = layer.color;
    if (!failed) {
        if (colours_by_value()) colour = value_colour(L, length_of(v));
        s = norm3(v) * f / g.vector_scale;
        if (g.normalize_vectors && s > Real(0)) v = {v.x / s, v.y / s, v.z / s};
        else if (!g.normalize_vectors) v = {v.x * g.vector_scale, v.y * g.vector_scale, v.z * g.vector_scale};
    }
    Vec3 tail = grid_point;
    if (layer.base != 0) {
        const auto& value = layers::layer_chain.value[layer.base];
        tail = {value[1], value[2], value[3]};
    }
    tail.z = tail.z + zmax_lift;
    if (failed) draw_marker(false, tail, layer.color);
    else if (s == Real(0)) draw_marker(true, tail, colour);
    else draw_arrow(tail, v, colour);
}

// Takes the length of the vector at one grid point into the layer's range.
void measure_point(int L, const Vec3& grid_point) {
    Vec3 v;
    bool failed = true;
    layers::evaluate_layers(L, grid_point, frame_loop.t_current, v, failed);
    if (!failed) widen_range(colour_ramp.ranges[L], length_of(v));
}

// The pixel length of the arrow T-H: the limit itself when one axis is long.
Real pixel_length(int dx, int dy) {
    const int long_axis = platform::picture_dx(LONG_AXIS_PX);
    if (std::abs(dx) > long_axis || std::abs(dy) > long_axis) return singularity_limit_px();
    return real_sqrt(Real(dx * dx + dy * dy));
}

}  // namespace

Real dot3(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Real norm3(const Vec3& v) { return real_sqrt(dot3(v, v)); }

namespace {

// The walk over the grid, level by level. Measuring takes every vector's
// length into the layer's range and draws nothing, outline included.
void walk_grid(int L, bool measuring, bool& stop) {
    auto& g = document::graph;
    const int d = frame_loop.current_domain;
    const Axis ax = axis_of(d, 1), ay = axis_of(d, 2), az = axis_of(d, 3);
    const Real f = Real(2) / smallest(ax.step, ay.step, az.step);
    const Real lift = g.stagger_layers && g.layer_count >= 2 ? stagger_lift(L) : Real(0);
    const int colour = g.layers[L].color;
    Outline outline;
    bool z_ended = false;
    for (Real z = az.first(); z <= az.max && !stop && !z_ended; z = walk_next(z, az.step, z_ended)) {
        bool first_row = true;
        bool y_ended = false;
        for (Real y = ay.first(); y <= ay.max + ay.step / 2 && !stop && !y_ended; y = walk_next(y, ay.step, y_ended)) {
            const bool last_row = y > ay.max - ay.step / 2;
            bool first_in_row = true;
            bool x_ended = false;
            for (Real x = ax.first(); x <= ax.max + ax.step / 2 && !stop && !x_ended;
                 x = walk_next(x, ax.step, x_ended)) {
                const bool last_in_row = x > ax.max - ax.step / 2;
                if (measuring) measure_point(L, Vec3{x, y, z});
                else draw_point(L, Vec3{x, y, z}, f, lift);
                ui::key_or_click(stop);
                if (!measuring) draw_outline(outline, {first_row, last_row, first_in_row, last_in_row}, colour);
                first_in_row = false;
                if (ax.single) break;
            }
            first_row = false;
            if (ay.single) break;
        }
        if (az.single) break;
    }
}

}  // namespace

void draw_vector_layer(int L, bool& stop) {
    auto& g = document::graph;
    if (g.vector_scale <= Real(0)) g.vector_scale = 0.5;
    // Colouring by length needs the range of the lengths before the first arrow.
    // Nothing is drawn then, so none of its polls is an idle moment.
    if (colours_by_value()) {
        platform::host_busy(true);
        walk_grid(L, true, stop);
        platform::host_busy(false);
    }
    walk_grid(L, false, stop);
    set_width(false);
    if (colours_by_value()) platform::setcolor(g.layers[L].color);
}

void draw_arrow(const Vec3& tail, const Vec3& vector, int colour) {
    const auto& g = document::graph;
    const Real limit = singularity_limit_px();
    ScreenPoint t, h;
    Real dt = 0, dh = 0;
    turn_and_project(tail, t, dt);
    turn_and_project({tail.x + vector.x, tail.y + vector.y, tail.z + vector.z}, h, dh);
    vector_drawer.last_tail = t;
    vector_drawer.last_depth = dt;
    const int dx = h.x - t.x, dy = h.y - t.y;
    const Real length = pixel_length(dx, dy);
    const int head = real_trunc(length / 4);
    const bool cut = length >= limit;
    if (cut) {
        click();
        if (length > Real(0)) {
            h.x = static_cast<std::int16_t>(real_trunc(Real(t.x) + Real(dx) * limit / length));
            h.y = static_cast<std::int16_t>(real_trunc(Real(t.y) + Real(dy) * limit / length));
        }
    }
    platform::setcolor(colour);
    set_width(g.arrow_style == 2 || g.arrow_style == 3);
    platform::line(t.x, t.y, h.x, h.y);
    // The barbs stand at a third of the arrow back from the head, across it.
    const Real bx = Real(h.x) - Real(h.x - t.x) / 3, by = Real(h.y) - Real(h.y - t.y) / 3;
    const Real e = h.y == t.y ? real_arctan(Real(1)) * 2 : real_arctan(Real(t.x - h.x) / Real(h.y - t.y));
    const Real cx = real_cos(e) * Real(head), sy = real_sin(e) * Real(head), half = 0.5;
    ScreenPoint w1{static_cast<std::int16_t>(real_trunc(bx + cx + half)), static_cast<std::int16_t>(real_trunc(by + sy + half))};
    ScreenPoint w2{static_cast<std::int16_t>(real_trunc(bx - cx + half)), static_cast<std::int16_t>(real_trunc(by - sy + half))};
    if (!cut) {
        set_width(g.arrow_style == 1 || g.arrow_style == 3);
        platform::line(h.x, h.y, w1.x, w1.y);
        platform::line(h.x, h.y, w2.x, w2.y);
    }
    if (g.solid) {
        DisplayItem item;
        item.p1 = t;
        item.p2 = h;
        item.p3 = cut ? h : w1;
        item.p4 = cut ? h : w2;
        item.colour = static_cast<std::int16_t>(colour);
        item.depth = (dt + dh) / 2;
        item.kind = ItemArrow;
        display_insert(item);
    }
    set_width(false);
}

void draw_marker(bool dot, const Vec3& tail, int colour) {
    ScreenPoint p;
    Real depth = 0;
    turn_and_project(tail, p, depth);
    vector_drawer.last_tail = p;
    vector_drawer.last_depth = depth;
    if (document::graph.solid) {
        DisplayItem item;
        item.p1 = p;
        item.colour = static_cast<std::int16_t>(colour);
        item.depth = depth;
        item.kind = dot ? ItemDot : ItemCircle;
        display_insert(item);
    }
    if (dot) draw_dot(p, colour);
    else draw_circle_marker(p);
}

}  // namespace render
