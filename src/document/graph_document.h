// The graph document: the one graph of the program — the layer table, the
// seven domains, the view and the time and display settings — and the
// operations that reset it and change the shape of the layer table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "expr/expression.h"
#include "platform/geometry.h"
#include "platform/real.h"

namespace document {

inline constexpr int MAX_LAYERS = 6;
inline constexpr int DOMAIN_COUNT = 7;  // 0 the common domain, d = 1..6 layer d's own

enum LayerOp : std::uint8_t { Func = 0, Dot = 1, Cros = 2, Grad = 3, Divr = 4, Curl = 5, Lapl = 6, Dt = 7, D2t = 8, Flow = 9 };

// How flow lines are traced: forward Euler or the classical fourth-order
// Runge-Kutta method, both with the layer's step and count.
enum FlowIntegrator : std::uint8_t { Euler = 0, RungeKutta = 1 };

struct Layer {
    bool own_domain = false;
    std::string name;
    std::uint8_t reserved = 0;
    std::int16_t label_x = 10, label_y = 30;
    std::int16_t color = 1;
    bool is_surface = true;
    bool shown = true;
    std::uint8_t op = Func;
    std::int16_t base = 0, opr1 = 0, opr2 = 0;
    std::int16_t flow_iterations = 10;
    Real flow_increment = 0.01;
    std::array<expr::ExprSlot, 4> expr;  // slots 1..3
};

// Axis numbers of the domain arrays.
inline constexpr int AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 3;

struct GraphDocument {
    std::array<Layer, MAX_LAYERS + 1> layers;  // 1..MAX_LAYERS
    std::int16_t layer_count = 1;

    // Domains 0..6, axes 1..3.
    Real domain_min[DOMAIN_COUNT][4]{};
    Real domain_max[DOMAIN_COUNT][4]{};
    Real domain_step[DOMAIN_COUNT][4]{};
    std::int16_t domain_subdivisions[DOMAIN_COUNT][4]{};

    std::string title;
    std::uint8_t axes_mode = 1;  // 0 none, 1 planes and axes, 2 axes only, 3 box
    bool dotted_axes = false;
    bool show_legend = true;
    bool stagger_layers = false;
    bool solid = false;
    Real singularity_f_limit = 100;
    Real singularity_pixel_limit = 200;
    std::int16_t shift_x = 0, shift_y = 0;
    bool normalize_vectors = true;
    std::uint8_t arrow_style = 0;
    Real vector_scale = 1;

    // Settings the record layout has no field for (see setting_table.h). A
    // document that is not reset keeps the behaviour of a file without them;
    // reset_graph gives a new graph its own.
    FlowIntegrator flow_integrator = Euler;
    bool colour_by_value = false;  // surfaces by z, fields by length, flow lines by speed

    Matrix3 view_matrix;
    Real view_zoom = 1;
    Matrix3 final_view;
    Real final_zoom = 1;
    Matrix3 start_view;
    Real start_zoom = 1;

    Real t_start = 0, t_stop = 1;
    std::int16_t frame_count = 10;
    bool show_time_status = true;
    bool pause_between_frames = false;
    bool save_frames_to_disk = false;
    // The graph file's animating flag: set in a graph saved while an
    // animation ran, so that its next Draw animates; the main loop clears it.
    bool animate_next_draw = false;
    std::uint8_t spare_byte_a = 0, spare_byte_b = 0;
    std::int16_t fixed_word = 2;
    std::array<std::int16_t, 4> frame_area{};  // left, top, right, bottom
};

// The one graph document of the program.
extern GraphDocument graph;

// The layer the layer editor works on; insert_layer and delete_layer act on
// it and move it. The layer editor keeps the rest of its state itself.
struct LayerSelection {
    std::int16_t current_layer = 1;
};
extern LayerSelection layer_selection;

// Layer 1 becomes the default layer ("Layer One", texts "x", "y", "0") and
// the only one counted.
void default_first_layer();

// Every domain back to -2..2 with 10 x 10 x 1 values.
void reset_domains();

// Rendering's view reset, which reset_graph runs first; set by the view unit.
void set_view_reset_hook(void (*hook)());

// The whole document back to its reset values. Leaves arrow_style,
// vector_scale and frame_area alone; layers 2..6 are just no
// longer counted.
void reset_graph();

// doc as a new graph of its own, the live document and the view untouched:
// the values reset_graph gives, with the view and zoom reset, the vector
// settings of start-up and the whole 0..max_x, 0..max_y screen as frame area.
void new_graph(GraphDocument& doc, int max_x, int max_y);

// Inserts a copy of the current layer after it and makes the copy current,
// renumbering the operands of the layers moved up; the copy's label stands
// label_offset pixels right of and below its original's. False, with nothing
// changed, when the table is full.
bool insert_layer(int label_offset);

// Removes the current layer, renumbering the operands of the layers moved
// down. False, with nothing changed, for the only layer.
bool delete_layer();

}  // namespace document
