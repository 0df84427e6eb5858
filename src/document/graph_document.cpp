// The graph document's one instance and the operations that reset it and
// insert or delete layers (moving the layers' own domains with them).
#include "document/graph_document.h"

#include "document/setting_table.h"
#include "expr/compiler.h"

namespace document {

// Resets graph documents and reshapes the layer table of the live one. A layer and its own domain
// share one number, so insertion and deletion copy both together and adjust the operand numbers of
// the layers they move. Both full resets, reset_graph for the live document and new_graph for a
// given one, end in the same reset_fields, and each deals with the view before calling it.
// Insertion and deletion start from layer_selection.current_layer, which must lie in
// 1..layer_count.
GraphDocument graph;
LayerSelection layer_selection;

namespace {

void (*view_reset_hook)() = nullptr;

void copy_domain(int to, int from) {
    for (int axis = AXIS_X; axis <= AXIS_Z; ++axis) {
        graph.domain_min[to][axis] = graph.domain_min[from][axis];
        graph.domain_max[to][axis] = graph.domain_max[from][axis];
        graph.domain_step[to][axis] = graph.domain_step[from][axis];
        graph.domain_subdivisions[to][axis] = graph.domain_subdivisions[from][axis];
    }
}

// Adds delta to each operand number that is at least first.
void shift_references(Layer& layer, int first, int delta) {
    // first is the current layer's number, at least 1, so an operand of 0 is left as it is.
    for (std::int16_t* ref : {&layer.opr1, &layer.opr2, &layer.base})
        if (*ref >= first) *ref = static_cast<std::int16_t>(*ref + delta);
}

bool takes_one_operand(std::uint8_t op) {
    return op == Grad || op == Divr || op == Curl || op == Lapl || op == Dt || op == D2t;
}

// Moves layer k (and its domain) to k + 1 while making room after layer c.
void move_layer_up(int k, int c) {
    Layer& moved = graph.layers[k + 1];
    moved = graph.layers[k];
    copy_domain(k + 1, k);
    shift_references(moved, c, 1);
    // A 0 is not renumbered above, so a one-operand layer that still has it gets operand 1 here.
    if (takes_one_operand(moved.op) && moved.opr1 == 0) moved.opr1 = 1;
}

void first_layer_of(GraphDocument& g) {
    Layer& layer = g.layers[1];
    layer.name = "Layer One";
    layer.label_x = 10;
    layer.label_y = 30;
    layer.color = 1;
    layer.is_surface = true;
    layer.shown = true;
    layer.opr1 = layer.opr2 = layer.base = 0;
    layer.flow_iterations = 10;
    layer.flow_increment = 0.01;
    layer.op = Func;
    // the default texts always compile, so the error positions are not looked at
    expr::set_expression(layer.expr[1], "x");
    expr::set_expression(layer.expr[2], "y");
    expr::set_expression(layer.expr[3], "0");
    layer.own_domain = false;
    g.layer_count = 1;
}

void domains_of(GraphDocument& g) {
    for (int d = 0; d < DOMAIN_COUNT; ++d) {
        for (int axis = AXIS_X; axis <= AXIS_Z; ++axis) {
            g.domain_min[d][axis] = -2;
            g.domain_max[d][axis] = 2;
        }
        for (int axis : {AXIS_X, AXIS_Y}) {
            g.domain_subdivisions[d][axis] = 10;
            // The ten values include both ends, which leaves nine gaps: the step is 4 / 9, about
            // 0.444, and the tenth value, -2 + 9 * 4 / 9, lands on 2.
            g.domain_step[d][axis] = (g.domain_max[d][axis] - g.domain_min[d][axis]) / Real(9);
        }
        g.domain_subdivisions[d][AXIS_Z] = 1;
        g.domain_step[d][AXIS_Z] = 1;
    }
}

// What reset_graph sets once the view unit has reset the view.
void reset_fields(GraphDocument& g) {
    domains_of(g);
    first_layer_of(g);
    g.axes_mode = 1;
    g.spare_byte_a = 0;
    g.dotted_axes = false;
    g.normalize_vectors = true;
    g.show_legend = true;
    g.stagger_layers = false;
    g.title.clear();
    g.fixed_word = 2;
    g.singularity_f_limit = 100;
    g.singularity_pixel_limit = 200;
    g.spare_byte_b = 0;
    g.t_start = 0;
    g.t_stop = 1;
    g.frame_count = 10;
    g.animate_next_draw = false;
    mat_identity(g.start_view);
    mat_identity(g.final_view);
    // view_zoom is only read here, so the caller must have given it its new value first, or both
    // animation zooms would take over the old one.
    g.start_zoom = g.view_zoom;
    g.final_zoom = g.view_zoom;
    g.solid = false;
    g.save_frames_to_disk = false;
    g.pause_between_frames = false;
    g.show_time_status = true;
    new_graph_settings(g);
}

}  // namespace

void set_view_reset_hook(void (*hook)()) { view_reset_hook = hook; }

void default_first_layer() { first_layer_of(graph); }

void reset_domains() { domains_of(graph); }

void reset_graph() {
    graph.shift_x = 0;
    graph.shift_y = 0;
    // With no hook set, the view matrix and zoom stay as they are, and reset_fields copies that
    // zoom.
    if (view_reset_hook) view_reset_hook();
    reset_fields(graph);
}

void new_graph(GraphDocument& doc, int max_x, int max_y) {
    doc.shift_x = 0;
    doc.shift_y = 0;
    // The hook takes no document, so the view of doc is set directly here.
    mat_identity(doc.view_matrix);
    doc.view_zoom = 1;
    reset_fields(doc);
    // reset_fields does not touch the arrow style, vector scale or frame area, so they need values
    // of their own here.
    doc.arrow_style = 0;
    doc.normalize_vectors = true;
    doc.vector_scale = 1;
    doc.frame_area = {0, 0, static_cast<std::int16_t>(max_x), static_cast<std::int16_t>(max_y)};
}

bool insert_layer(int label_offset) {
    const int c = layer_selection.current_layer;
    const int n = graph.layer_count;
    if (n >= MAX_LAYERS) return false;
    // Goes from the top down so that no layer is overwritten before it has moved: with n = 4 and c
    // = 2, layer 4 goes to 5, then 3 to 4, and slot 3 is free for the copy.
    for (int k = n; k >= c + 1; --k) move_layer_up(k, c);
    graph.layers[c + 1] = graph.layers[c];
    copy_domain(c + 1, c);
    graph.layer_count = static_cast<std::int16_t>(n + 1);
    layer_selection.current_layer = static_cast<std::int16_t>(c + 1);

    Layer& copy = graph.layers[c + 1];
    copy.name = "New Layer";
    copy.label_x = static_cast<std::int16_t>(copy.label_x + label_offset);
    copy.label_y = static_cast<std::int16_t>(copy.label_y + label_offset);
    copy.opr1 = 1;
    return true;
}

bool delete_layer() {
    const int c = layer_selection.current_layer;
    const int n = graph.layer_count;
    if (n <= 1) return false;
    // Goes upward, each slot taking the contents of the next: with c = 2 of 4 layers, 3 goes to 2,
    // then 4 to 3. Slot n keeps its old contents but is no longer counted.
    for (int k = c; k <= n - 1; ++k) {
        copy_domain(k, k + 1);
        graph.layers[k] = graph.layers[k + 1];
        shift_references(graph.layers[k], c, -1);
    }
    graph.layer_count = static_cast<std::int16_t>(n - 1);
    // After deleting layer 1 the selection stays at 1, which now holds the former layer 2.
    if (c > 1) layer_selection.current_layer = static_cast<std::int16_t>(c - 1);
    return true;
}

}  // namespace document
