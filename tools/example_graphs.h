// The gallery of example graphs: each one built in the graph document the
// way a user would build it (reset, layers inserted, texts typed, operators
// chosen), so that the files in examples/ are what the program itself makes.
// Shared by tools/make_examples.cpp and the test that keeps examples/ current.
#pragma once

#include <string>
#include <vector>

#include "document/graph_document.h"
#include "document/setting_table.h"
#include "expr/compiler.h"
#include "layers/operators.h"
#include "render/view.h"

namespace examples {

struct ExampleGraph {
    const char* name;   // file name without ".VXF"
    const char* about;  // one line for the gallery
    void (*build)();    // leaves the graph in document::graph
};

namespace detail {

using document::graph;

inline void set_text(int layer, int j, const char* text) {
    auto& slot = graph.layers[layer].expr[j];
    slot.text = text;
    int error_position = 0;
    expr::compile_expression(slot.text, slot.code, error_position);
}

inline void set_texts(int layer, const char* x, const char* y, const char* z) {
    set_text(layer, 1, x);
    set_text(layer, 2, y);
    set_text(layer, 3, z);
}

// An axis of domain d with n values from lo to hi, as the domain editor sets it.
inline void set_axis(int d, int axis, double lo, double hi, int n) {
    graph.domain_min[d][axis] = lo;
    graph.domain_max[d][axis] = hi;
    graph.domain_subdivisions[d][axis] = static_cast<std::int16_t>(n);
    graph.domain_step[d][axis] = n >= 2 ? (Real(hi) - Real(lo)) / Real(n - 1) : Real(hi) - Real(lo);
}

// The program as it starts: a reset graph and the start-up's own settings.
// The examples are files the original reads as well, save those that show a
// newer setting on purpose.
inline void start(const char* title) {
    document::reset_graph();
    document::original_settings(graph);
    graph.title = title;
    graph.arrow_style = 0;
    graph.vector_scale = 1;
    graph.frame_area = {0, 0, 639, 479};
}

// A new layer after the last one, as "Insert" in the layer editor makes it,
// then shown, made a plain function layer and its label placed.
inline int add_layer(const char* name, int label_x, int label_y) {
    document::layer_selection.current_layer = graph.layer_count;
    document::insert_layer(0);
    const int i = graph.layer_count;
    auto& layer = graph.layers[i];
    layer.name = name;
    layer.label_x = static_cast<std::int16_t>(label_x);
    layer.label_y = static_cast<std::int16_t>(label_y);
    layer.shown = true;
    layer.op = document::Func;
    layer.opr1 = layer.opr2 = layer.base = 0;
    return i;
}

inline void name_first(const char* name, int colour) {
    graph.layers[1].name = name;
    graph.layers[1].color = static_cast<std::int16_t>(colour);
}

// Layer i derived by op from the operands, rebuilt as the layer editor does.
inline void derive(int i, std::uint8_t op, int opr1, int opr2, int base) {
    auto& layer = graph.layers[i];
    layer.op = op;
    layer.opr1 = static_cast<std::int16_t>(opr1);
    layer.opr2 = static_cast<std::int16_t>(opr2);
    layer.base = static_cast<std::int16_t>(base);
    layers::build_operator_layer(i);
}

// Angles whose sine and cosine have one or two decimals (3-4-5 and 7-24-25
// triangles). A turn of one kind and a tilt of the other give a view whose
// every element is stored exactly in the file, so a loaded view is still an
// exact rotation and an animation finds the turn to its final view.
constexpr double TURN_37 = 0.6435011087932844;  // sin 0.6, cos 0.8
constexpr double TURN_53 = 0.9272952180016122;  // sin 0.8, cos 0.6
constexpr double TILT_53 = 0.9272952180016122;
constexpr double TILT_74 = 1.2870022175865685;  // sin 0.96, cos 0.28

// The view turned by turn about the vertical and tipped back by tilt
// (radians), the picture looking down on the x-y plane from the side.
inline void set_view(Matrix3& m, double turn, double tilt) {
    Matrix3 tip;
    render::mat_rotation(m, Real(turn), 1, 2, 1);
    render::mat_rotation(tip, Real(tilt), 2, 3, -1);
    render::mat_multiply_into(tip, m);
}

inline void view(double turn, double tilt) {
    set_view(graph.view_matrix, turn, tilt);
    render::refresh_view_working();
}

inline void saddle() {
    start("Saddle: z = x^2 - y^2");
    name_first("saddle", 14);
    set_texts(1, "x", "y", "(x^2-y^2)/2");
    graph.axes_mode = 3;
    view(TURN_37, TILT_74);
}

inline void sphere() {
    start("Sphere from angles on its own domain");
    name_first("sphere", 11);
    graph.layers[1].own_domain = true;
    set_axis(1, document::AXIS_X, 0, 3.1416, 13);
    set_axis(1, document::AXIS_Y, 0, 6.2832, 25);
    set_texts(1, "1.5*sin(x)*cos(y)", "1.5*sin(x)*sin(y)", "1.5*cos(x)");
    graph.axes_mode = 2;
    view(TURN_37, TILT_74);
}

inline void torus() {
    start("Torus: a circle swept round the z axis");
    name_first("torus", 13);
    graph.layers[1].own_domain = true;
    set_axis(1, document::AXIS_X, 0, 6.2832, 25);
    set_axis(1, document::AXIS_Y, 0, 6.2832, 37);
    set_texts(1, "(1.5+0.6*cos(x))*cos(y)", "(1.5+0.6*cos(x))*sin(y)", "0.6*sin(x)");
    graph.axes_mode = 0;
    view(TURN_37, TILT_53);
}

inline void helicoid() {
    start("Helicoid: a line turning as it rises");
    name_first("helicoid", 10);
    graph.layers[1].own_domain = true;
    set_axis(1, document::AXIS_X, -1.5, 1.5, 7);
    set_axis(1, document::AXIS_Y, 0, 9.4248, 41);
    set_texts(1, "x*cos(y)", "x*sin(y)", "y/3-1.5");
    graph.axes_mode = 2;
    view(TURN_37, TILT_74);
}

inline void wave() {
    start("Travelling wave: press Animate");
    name_first("wave", 9);
    set_axis(0, document::AXIS_X, -3, 3, 25);
    set_axis(0, document::AXIS_Y, -3, 3, 13);
    set_texts(1, "x", "y", "sin(2*x-3*t)*cos(y/2)/2");
    graph.t_start = 0;
    graph.t_stop = 2;
    graph.frame_count = 21;
    // The same turn tipped further back: the animation turns about the
    // screen's horizontal axis from the start view to this one.
    set_view(graph.final_view, TURN_37, TILT_74);
    graph.final_zoom = 1.2;
    view(TURN_37, TILT_53);
}

inline void gradient() {
    start("The gradient of a paraboloid, drawn on it");
    name_first("paraboloid", 11);
    set_texts(1, "x", "y", "(x^2+y^2)/4");
    const int g = add_layer("gradient", 10, 46);
    graph.layers[g].color = 12;
    derive(g, document::Grad, 1, 0, 1);
    graph.axes_mode = 2;
    view(TURN_37, TILT_74);
}

inline void vortex() {
    start("A vortex field and its curl");
    name_first("vortex", 10);
    graph.layers[1].is_surface = false;
    set_texts(1, "-y", "x", "0");
    set_axis(0, document::AXIS_X, -2, 2, 7);
    set_axis(0, document::AXIS_Y, -2, 2, 7);
    const int c = add_layer("curl", 10, 46);
    graph.layers[c].color = 14;
    derive(c, document::Curl, 1, 0, 0);
    graph.axes_mode = 2;
    view(TURN_53, TILT_53);
}

inline void flowline() {
    start("Flow lines through a vortex, seeded on a ring");
    set_axis(0, document::AXIS_X, 0.5, 2, 4);
    set_axis(0, document::AXIS_Y, 0, 5.4978, 8);
    name_first("seeds", 15);
    set_texts(1, "x*cos(y)", "x*sin(y)", "-1");
    const int field = add_layer("vortex", 10, 46);
    graph.layers[field].is_surface = false;
    graph.layers[field].shown = false;
    set_texts(field, "-y", "x", "0.3");
    const int flow = add_layer("flow lines", 10, 62);
    graph.layers[flow].color = 14;
    graph.layers[flow].flow_iterations = 60;
    graph.layers[flow].flow_increment = 0.05;
    derive(flow, document::Flow, field, 0, 1);
    // Traced by Runge-Kutta, the paths rise on true circles instead of spiralling out.
    graph.flow_integrator = document::RungeKutta;
    graph.axes_mode = 2;
    view(TURN_37, TILT_74);
}

inline void dotcross() {
    start("Dot and cross product of two fields");
    name_first("A = (x, y, 0)", 9);
    graph.layers[1].is_surface = false;
    graph.layers[1].shown = false;
    set_axis(0, document::AXIS_X, -2, 2, 9);
    set_axis(0, document::AXIS_Y, -2, 2, 9);
    const int b = add_layer("B = (x/2, -y/2, 0)", 10, 46);
    graph.layers[b].shown = false;  // a copy of A: a Vector layer
    set_texts(b, "x/2", "-y/2", "0");
    const int dot = add_layer("A . B", 10, 62);
    graph.layers[dot].color = 11;
    derive(dot, document::Dot, 1, b, 0);
    const int cross = add_layer("A x B", 10, 78);
    graph.layers[cross].color = 12;
    derive(cross, document::Cros, 1, b, 0);
    graph.axes_mode = 2;
    view(TURN_37, TILT_74);
}

inline void compose() {
    start("Composition: a bump and the same bump twisted");
    name_first("plane", 8);
    graph.layers[1].shown = false;
    const int bump = add_layer("bump", 10, 46);
    graph.layers[bump].color = 11;
    set_texts(bump, "x", "y", "2*exp(-(x^2+y^2))");
    const int twist = add_layer("bump twisted", 10, 62);
    graph.layers[twist].color = 13;
    graph.layers[twist].opr1 = static_cast<std::int16_t>(bump);
    set_texts(twist, "x*cos(z)-y*sin(z)", "x*sin(z)+y*cos(z)", "-z");
    graph.axes_mode = 3;
    view(TURN_37, TILT_74);
}

inline void stagger() {
    start("Stagger layers: three surfaces one above the other");
    set_axis(0, document::AXIS_Z, -1.5, 1.5, 1);
    name_first("sin(x)", 9);
    set_texts(1, "x", "y", "sin(x)/2");
    const int b = add_layer("cos(y)", 10, 46);
    graph.layers[b].color = 10;
    set_texts(b, "x", "y", "cos(y)/2");
    const int c = add_layer("x*y", 10, 62);
    graph.layers[c].color = 12;
    set_texts(c, "x", "y", "x*y/8");
    graph.stagger_layers = true;
    graph.axes_mode = 0;
    view(TURN_37, TILT_74);
}

inline void solid() {
    start("Solid: hidden parts removed");
    name_first("ripple", 11);
    set_axis(0, document::AXIS_X, -3, 3, 25);
    set_axis(0, document::AXIS_Y, -3, 3, 25);
    set_texts(1, "x", "y", "cos(x^2+y^2)/(1+(x^2+y^2)/2)");
    graph.solid = true;
    graph.axes_mode = 3;
    view(TURN_37, TILT_53);
}

inline void heights() {
    start("Colour by value: a surface by its height, its gradient by length");
    name_first("sin(x) cos(y)", 15);
    set_axis(0, document::AXIS_X, -3, 3, 25);
    set_axis(0, document::AXIS_Y, -3, 3, 25);
    set_texts(1, "x", "y", "sin(x)*cos(y)");
    const int g = add_layer("gradient", 10, 62);
    graph.layers[g].color = 15;
    derive(g, document::Grad, 1, 0, 1);
    graph.layers[g].own_domain = true;
    set_axis(g, document::AXIS_X, -3, 3, 9);
    set_axis(g, document::AXIS_Y, -3, 3, 9);
    graph.colour_by_value = true;
    graph.axes_mode = 0;
    view(TURN_37, TILT_53);
}

}  // namespace detail

// The gallery, in the order the README shows it.
inline const std::vector<ExampleGraph>& example_graphs() {
    static const std::vector<ExampleGraph> list = {
        {"SADDLE", "a saddle surface z = (x^2 - y^2)/2 in a box", detail::saddle},
        {"SPHERE", "a sphere from parametric texts on its own domain", detail::sphere},
        {"TORUS", "a torus, a circle swept round the z axis", detail::torus},
        {"HELICOID", "a helicoid, a line turning as it rises", detail::helicoid},
        {"WAVE", "a travelling wave animated over t, with a final view", detail::wave},
        {"GRADIENT", "the gradient of a paraboloid, drawn on it", detail::gradient},
        {"VORTEX", "a vortex field and its curl", detail::vortex},
        {"FLOWLINE", "flow lines through a vortex, seeded on a ring", detail::flowline},
        {"DOTCROSS", "the dot and the cross product of two fields", detail::dotcross},
        {"COMPOSE", "a composition of layers: a bump and the bump twisted", detail::compose},
        {"STAGGER", "three surfaces staggered one above the other", detail::stagger},
        {"SOLID", "a ripple drawn solid, hidden parts removed", detail::solid},
        {"HEIGHTS", "a surface coloured by its height and its gradient by length", detail::heights},
    };
    return list;
}

}  // namespace examples
