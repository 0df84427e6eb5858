// The graph document's reset values and the renumbering done by inserting
// and deleting layers.
#include "document/graph_document.h"

#include <gtest/gtest.h>

#include <vector>


using document::graph;
using document::layer_selection;

namespace {

// Indices run from 1 to 3. The comparison is exact, without tolerance, because 0 and 1 need no
// rounding, so a matrix that is merely close to the identity fails.
void expect_identity(const Matrix3& m) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(real_to_ld(m.at(r, c)), r == c ? 1.0L : 0.0L) << r << "," << c;
}

// Fills the document with values that no reset gives.
void scramble_document() {
    // The document is a global, so these values stay in it until the next reset. The count is set
    // to 4 although only layer 1 is filled with junk.
    graph.layer_count = 4;
    graph.layers[1].name = "junk";
    graph.layers[1].label_x = 99;
    graph.layers[1].op = document::Curl;
    graph.layers[1].opr1 = 3;
    graph.layers[1].shown = false;
    graph.layers[1].is_surface = false;
    graph.layers[1].own_domain = true;
    graph.layers[1].expr[1].text = "sin(x)";
    graph.shift_x = 5;
    graph.view_zoom = 3;
    // One entry off the diagonal is enough to stop the matrix from being the identity.
    graph.view_matrix.at(1, 2) = 7;
    // The domain marks sit in domains 3 and 6, so a reset that only restored the domain of layer 1
    // would be noticed.
    graph.domain_min[3][2] = 9;
    graph.domain_subdivisions[6][3] = 4;
    graph.axes_mode = 3;
    graph.title = "a title";
    graph.solid = true;
    graph.frame_count = 2;
    graph.t_stop = 8;
    graph.show_time_status = false;
    graph.normalize_vectors = false;
    graph.fixed_word = 7;
    graph.arrow_style = 3;
    graph.flow_integrator = document::Euler;
    graph.colour_by_value = true;
    graph.vector_scale = 2.5;
}

// Scrambling first gives the checks their force: a scrambled field that the reset forgets shows
// its junk value here, where a fresh document might already hold the default.
TEST(ResetGraph, GivesTheDefaultDocument) {
    scramble_document();
    document::reset_graph();

    ASSERT_EQ(graph.layer_count, 1);
    const document::Layer& layer = graph.layers[1];
    EXPECT_EQ(layer.name, "Layer One");
    EXPECT_EQ(layer.expr[1].text, "x");
    EXPECT_EQ(layer.expr[2].text, "y");
    EXPECT_EQ(layer.expr[3].text, "0");
    EXPECT_TRUE(layer.shown);
    EXPECT_TRUE(layer.is_surface);
    EXPECT_FALSE(layer.own_domain);
    EXPECT_EQ(layer.color, 1);
    EXPECT_EQ(layer.label_x, 10);
    EXPECT_EQ(layer.label_y, 30);
    EXPECT_EQ(layer.op, document::Func);
    EXPECT_EQ(layer.opr1, 0);
    EXPECT_EQ(layer.opr2, 0);
    EXPECT_EQ(layer.base, 0);
    EXPECT_EQ(layer.flow_iterations, 10);
    // 0.01 has no exact binary form, so it is compared within a tolerance, while the whole numbers
    // around it are compared exactly.
    EXPECT_NEAR(static_cast<double>(real_to_ld(layer.flow_increment)), 0.01, 1e-11);

    // Domain 0 is checked as well, although layers are numbered from 1 and a layer's own domain
    // carries the layer's number.
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int axis = 1; axis <= 3; ++axis) {
            EXPECT_EQ(real_to_ld(graph.domain_min[d][axis]), -2.0L);
            EXPECT_EQ(real_to_ld(graph.domain_max[d][axis]), 2.0L);
        }
        EXPECT_EQ(graph.domain_subdivisions[d][1], 10);
        EXPECT_EQ(graph.domain_subdivisions[d][2], 10);
        EXPECT_EQ(graph.domain_subdivisions[d][3], 1);
        // The subdivisions count points, not gaps: 10 points from -2 to 2 leave 9 gaps, so the
        // step is (2 - -2) / (10 - 1) = 4/9.
        EXPECT_NEAR(static_cast<double>(real_to_ld(graph.domain_step[d][1])), 4.0 / 9.0, 1e-11);
        EXPECT_NEAR(static_cast<double>(real_to_ld(graph.domain_step[d][2])), 4.0 / 9.0, 1e-11);
        // With a single point the same formula would divide by 1 - 1 = 0, so the expected step is
        // a plain 1.
        EXPECT_EQ(real_to_ld(graph.domain_step[d][3]), 1.0L);
    }

    EXPECT_EQ(graph.shift_x, 0);
    EXPECT_EQ(real_to_ld(graph.view_zoom), 1.0L);
    expect_identity(graph.view_matrix);
    expect_identity(graph.final_view);
    expect_identity(graph.start_view);
    EXPECT_EQ(real_to_ld(graph.final_zoom), 1.0L);
    EXPECT_EQ(real_to_ld(graph.start_zoom), 1.0L);
    EXPECT_EQ(graph.axes_mode, 1);
    EXPECT_TRUE(graph.title.empty());
    EXPECT_FALSE(graph.solid);
    EXPECT_EQ(graph.frame_count, 10);
    EXPECT_EQ(real_to_ld(graph.t_start), 0.0L);
    EXPECT_EQ(real_to_ld(graph.t_stop), 1.0L);
    EXPECT_TRUE(graph.show_time_status);
    EXPECT_TRUE(graph.normalize_vectors);
    EXPECT_TRUE(graph.show_legend);
    EXPECT_EQ(graph.fixed_word, 2);
    EXPECT_EQ(real_to_ld(graph.singularity_f_limit), 100.0L);
    EXPECT_EQ(real_to_ld(graph.singularity_pixel_limit), 200.0L);
    // A new graph traces by Runge-Kutta in one colour per layer.
    EXPECT_EQ(graph.flow_integrator, document::RungeKutta);
    EXPECT_FALSE(graph.colour_by_value);

    // Left alone by the reset.
    EXPECT_EQ(graph.arrow_style, 3);
    // The 2.5 comes from scramble_document and is not a default; it is exact in binary, so
    // equality is a fair test.
    EXPECT_EQ(real_to_ld(graph.vector_scale), 2.5L);
}

// A layer's shape as the operations see it.
struct LayerShape {
    const char* name;
    std::uint8_t op;
    // These are layer numbers counted from 1, and 0 stands for no layer.
    std::int16_t opr1, opr2, base;
    int domain_mark;  // domain_min of the layer's own domain on x, to follow the domain
};

// The layer numbers in current and current_after count from 1, while the vectors start at 0. The
// flag done is last and has a default, so only the refused cases spell out false, and in those
// after repeats before.
struct TableCase {
    const char* what;
    std::vector<LayerShape> before;
    int current;
    std::vector<LayerShape> after;
    int current_after;
    bool done = true;  // what the operation returns
};

// run_case calls both with arguments that do not depend on its template parameter, so they must be
// declared ahead of the template.
void load_layers(const std::vector<LayerShape>& shapes);
void expect_layers(const std::vector<LayerShape>& shapes);

// Runs the operation on the case's layers; no screen is open.
template <typename Operation>
void run_case(const TableCase& test, Operation operation) {
    // Failures are reported from lines inside shared helpers, so the trace is what tells which
    // case of the table went wrong.
    SCOPED_TRACE(test.what);
    load_layers(test.before);
    layer_selection.current_layer = static_cast<std::int16_t>(test.current);
    EXPECT_EQ(operation(), test.done);
    // A failed ASSERT in expect_layers leaves only that helper, so the current layer is still
    // checked afterwards.
    expect_layers(test.after);
    EXPECT_EQ(layer_selection.current_layer, test.current_after);
}

void load_layers(const std::vector<LayerShape>& shapes) {
    document::reset_graph();
    // The layers are written straight into the document rather than through insert_layer, so the
    // setup does not rely on an operation under test.
    graph.layer_count = static_cast<std::int16_t>(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        document::Layer& layer = graph.layers[k];
        // Layer 1 has already taken its own shape when the later layers copy it. That does no
        // harm, since the lines below overwrite every field a shape sets; the rest, such as the
        // expressions, keep the reset's values.
        layer = graph.layers[1];
        layer.name = shapes[i].name;
        layer.op = shapes[i].op;
        layer.opr1 = shapes[i].opr1;
        layer.opr2 = shapes[i].opr2;
        layer.base = shapes[i].base;
        // Each label gets its own place, layer 2 for example (20, 60), which the label offset test
        // relies on.
        layer.label_x = static_cast<std::int16_t>(10 * k);
        layer.label_y = static_cast<std::int16_t>(30 * k);
        // The mark is only a tag. The tables use positive marks, so none can be mistaken for the
        // reset's minimum of -2.
        graph.domain_min[k][1] = shapes[i].domain_mark;
    }
}

void expect_layers(const std::vector<LayerShape>& shapes) {
    // A wrong count ends the check here, before layers are compared with the wrong shapes.
    ASSERT_EQ(graph.layer_count, static_cast<int>(shapes.size()));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        SCOPED_TRACE(k);
        const document::Layer& layer = graph.layers[k];
        EXPECT_EQ(layer.name, shapes[i].name);
        EXPECT_EQ(layer.op, shapes[i].op);
        EXPECT_EQ(layer.opr1, shapes[i].opr1);
        EXPECT_EQ(layer.opr2, shapes[i].opr2);
        EXPECT_EQ(layer.base, shapes[i].base);
        // This shows that a domain moved together with its layer; a copied layer must carry the
        // mark of its source.
        EXPECT_EQ(real_to_ld(graph.domain_min[k][1]), static_cast<long double>(shapes[i].domain_mark));
    }
}

using document::Cros;
using document::Curl;
using document::Dot;
using document::Flow;
using document::Func;
using document::Grad;

// The copy goes right after the current layer and becomes current. In the moved layers a reference
// to the current layer or a later one rises by one, so with layer 1 current, Dot of 2 and 1
// becomes Dot of 3 and 2, and what referred to the original now refers to the copy. A first
// operand of 0 becomes 1 in the copy.
TEST(InsertLayer, CopiesTheCurrentLayerAndRenumbers) {
    const TableCase cases[] = {
        {"copy of 1 before the former 2 and 3, operands raised",
         {{"A", Func, 0, 0, 0, 11}, {"B", Grad, 1, 0, 0, 12}, {"C", Dot, 2, 1, 0, 13}},
         1,
         {{"A", Func, 0, 0, 0, 11}, {"New Layer", Func, 1, 0, 0, 11}, {"B", Grad, 2, 0, 0, 12},
          {"C", Dot, 3, 2, 0, 13}},
         2},
        {"a reference below the current layer stays",
         {{"A", Func, 0, 0, 0, 11}, {"B", Func, 1, 0, 0, 12}, {"C", Flow, 2, 0, 1, 13}},
         2,
         {{"A", Func, 0, 0, 0, 11}, {"B", Func, 1, 0, 0, 12}, {"New Layer", Func, 1, 0, 0, 12},
          {"C", Flow, 3, 0, 1, 13}},
         3},
        {"a moved one-operand layer without operand gets layer 1",
         {{"A", Func, 0, 0, 0, 11}, {"B", Curl, 0, 0, 0, 12}},
         1,
         {{"A", Func, 0, 0, 0, 11}, {"New Layer", Func, 1, 0, 0, 11}, {"B", Curl, 1, 0, 0, 12}},
         2},
        {"the last layer current appends the copy",
         {{"A", Func, 0, 0, 0, 11}, {"B", Cros, 1, 1, 0, 12}},
         2,
         {{"A", Func, 0, 0, 0, 11}, {"B", Cros, 1, 1, 0, 12}, {"New Layer", Cros, 1, 1, 0, 12}},
         3},
        {"the sixth layer is accepted",
         {{"A", Func, 0, 0, 0, 1}, {"B", Func, 0, 0, 0, 2}, {"C", Func, 0, 0, 0, 3}, {"D", Func, 0, 0, 0, 4},
          {"E", Func, 0, 0, 0, 5}},
         5,
         {{"A", Func, 0, 0, 0, 1}, {"B", Func, 0, 0, 0, 2}, {"C", Func, 0, 0, 0, 3}, {"D", Func, 0, 0, 0, 4},
          {"E", Func, 0, 0, 0, 5}, {"New Layer", Func, 1, 0, 0, 5}},
         6},
        {"a seventh layer is refused",
         {{"A", Func, 0, 0, 0, 1}, {"B", Func, 0, 0, 0, 2}, {"C", Func, 0, 0, 0, 3}, {"D", Func, 0, 0, 0, 4},
          {"E", Func, 0, 0, 0, 5}, {"F", Func, 0, 0, 0, 6}},
         3,
         {{"A", Func, 0, 0, 0, 1}, {"B", Func, 0, 0, 0, 2}, {"C", Func, 0, 0, 0, 3}, {"D", Func, 0, 0, 0, 4},
          {"E", Func, 0, 0, 0, 5}, {"F", Func, 0, 0, 0, 6}},
         3,
         false},
    };
    // run_case calls its operation without arguments, so the lambda supplies the label offset. Its
    // value does not matter here, because a shape holds no label position.
    for (const TableCase& test : cases) run_case(test, [] { return document::insert_layer(16); });
}

// References to the deleted layer or a later one drop by one, so a reference to layer 1 becomes 0,
// none, when layer 1 goes. The current number drops by one too, but not below 1.
TEST(DeleteLayer, RemovesTheCurrentLayerAndRenumbers) {
    const TableCase cases[] = {
        {"layer 2 of 3: references to it go to the layer before",
         {{"A", Func, 0, 0, 0, 11}, {"B", Func, 1, 0, 0, 12}, {"C", Dot, 2, 1, 0, 13}},
         2,
         {{"A", Func, 0, 0, 0, 11}, {"C", Dot, 1, 1, 0, 13}},
         1},
        {"a flow layer's operand and base follow",
         {{"A", Func, 0, 0, 0, 11}, {"B", Func, 1, 0, 0, 12}, {"C", Flow, 2, 0, 1, 13}},
         2,
         {{"A", Func, 0, 0, 0, 11}, {"C", Flow, 1, 0, 1, 13}},
         1},
        {"layer 1 of 2 stays current; its references become none",
         {{"A", Func, 0, 0, 0, 11}, {"B", Grad, 1, 0, 0, 12}},
         1,
         {{"B", Grad, 0, 0, 0, 12}},
         1},
        {"the last of 3 makes the one before current",
         {{"A", Func, 0, 0, 0, 11}, {"B", Func, 0, 0, 0, 12}, {"C", Cros, 1, 2, 0, 13}},
         3,
         {{"A", Func, 0, 0, 0, 11}, {"B", Func, 0, 0, 0, 12}},
         2},
        {"the only layer is refused",
         {{"A", Func, 0, 0, 0, 11}},
         1,
         {{"A", Func, 0, 0, 0, 11}},
         1,
         false},
    };
    for (const TableCase& test : cases) run_case(test, document::delete_layer);
}

// The offset is added to both coordinates of the copied label: (20, 60) with 16 gives (36, 76).
TEST(InsertLayer, MovesTheCopysLabelByTheOffsetGiven) {
    load_layers({{"A", Func, 0, 0, 0, 1}, {"B", Func, 0, 0, 0, 2}});
    layer_selection.current_layer = 2;  // label of layer 2 is at (20, 60)
    EXPECT_TRUE(document::insert_layer(16));
    EXPECT_EQ(graph.layers[3].label_x, 36);
    EXPECT_EQ(graph.layers[3].label_y, 76);
    // The original's label must stay where it was; only the copy moves.
    EXPECT_EQ(graph.layers[2].label_x, 20);
}

}  // namespace
