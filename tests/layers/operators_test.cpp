// Operator layers: the texts each operator writes into a derived layer, the
// kind it gives, and the corrections and messages of a build.
#include "layers/operators.h"

#include <gtest/gtest.h>

#include "expr/evaluator.h"
#include "expr/codes.h"
#include "expr/messages.h"
#include "layers/layer_chain.h"

using expr_test::LayerSpec;
using expr_test::set_layers;

namespace {

struct OperatorCase {
    const char* what;
    std::initializer_list<LayerSpec> layers;  // the last one is built
    std::array<const char*, 3> texts;
    bool is_surface;
};

const LayerSpec PLANE{};  // the default first layer: x, y, 0

const OperatorCase OPERATOR_CASES[] = {
    {"grad of a paraboloid", {PLANE, {{"x", "y", "x^2+y^2"}}, {{"", "", ""}, document::Grad, 2}}, {"2*x", "2*y", "0"}, false},
    {"laplacian of a paraboloid", {PLANE, {{"x", "y", "x^2+y^2"}}, {{"", "", ""}, document::Lapl, 2}}, {"x", "y", "4"}, true},
    {"dot of the plane with itself", {PLANE, {{"", "", ""}, document::Dot, 1, 1}}, {"x", "y", "x*x+y*y"}, true},
    {"curl of a rotation", {PLANE, {{"-y", "x", "0"}, document::Func, 0, 0, 0, false}, {{"", "", ""}, document::Curl, 2}},
     {"0", "-0", "1--1"}, false},
    {"divergence of the position", {PLANE, {{"x", "y", "z"}}, {{"", "", ""}, document::Divr, 2}}, {"x", "y", "3"}, true},
    {"time derivative", {PLANE, {{"x", "y", "sin(x-t)"}}, {{"", "", ""}, document::Dt, 2}}, {"0", "0", "cos(x-t)*-1"}, false},
    {"second time derivative", {PLANE, {{"t^3", "2*t", "x"}}, {{"", "", ""}, document::D2t, 2}}, {"6*t", "0", "0"}, false},
    {"cross of the plane and the z axis", {PLANE, {{"0", "0", "1"}}, {{"", "", ""}, document::Cros, 1, 2}}, {"y", "-x", "0"}, false},
    {"func untouched", {PLANE, {{"x+1", "Y", "sin(x)"}, document::Func, 1}}, {"x+1", "Y", "sin(x)"}, true},
    {"flow untouched", {PLANE, {{"a", "b", "c"}, document::Flow, 1, 0, 1}}, {"a", "b", "c"}, true},
};

TEST(OperatorLayers, TextsWrittenByEachOperator) {
    for (const OperatorCase& c : OPERATOR_CASES) {
        set_layers(c.layers);
        int l = document::graph.layer_count;
        EXPECT_TRUE(expr_test::run_answering_boxes([l] { layers::build_operator_layer(l); }));
        EXPECT_EQ(expr::expr_messages.operand_pointer + expr::expr_messages.no_derivative, 0) << c.what;
        const document::Layer& layer = document::graph.layers[l];
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(layer.expr[k].text, c.texts[k - 1]) << c.what << ", text " << k;
        EXPECT_EQ(layer.is_surface, c.is_surface) << c.what;
    }
}

TEST(OperatorLayers, DerivedTextsCompileToTheCodesStored) {
    set_layers({PLANE, {{"x*y", "sin(x)*y", "x^3/y"}}, {{"", "", ""}, document::Curl, 2}});
    EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::build_operator_layer(3); }));
    for (int k = 1; k <= 3; ++k) {
        const expr::ExprSlot& slot = document::graph.layers[3].expr[k];
        EXPECT_EQ(expr_test::postfix(expr_test::compiled(slot.text)), expr_test::postfix(slot.code)) << slot.text;
    }
}

TEST(OperatorLayers, CurlOfARotationEvaluatesToTwoAlongZ) {
    set_layers({PLANE, {{"-y", "x", "0"}}, {{"", "", ""}, document::Curl, 2}});
    EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::build_operator_layer(3); }));
    Vec3 result;
    bool failed = true;
    layers::evaluate_layers(3, Vec3{Real(0.5), Real(-1), Real(0)}, result, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(real_to_ld(result.x), 0);
    EXPECT_EQ(real_to_ld(result.y), 0);
    EXPECT_EQ(real_to_ld(result.z), 2);
}

TEST(OperatorLayers, MissingOperandBecomesLayerOneWithAMessage) {
    struct MissingCase {
        std::uint8_t op;
        std::int16_t opr1, opr2;
        int messages;
    };
    for (MissingCase c : {MissingCase{document::Grad, 0, 0, 1}, MissingCase{document::Dot, 0, 0, 2},
                          MissingCase{document::Cros, 1, 0, 1}, MissingCase{document::Flow, 0, 0, 1},
                          MissingCase{document::Func, 0, 0, 0}}) {
        set_layers({PLANE, {{"x", "y", "x*y"}, c.op, c.opr1, c.opr2}});
        EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::build_operator_layer(2); }));
        EXPECT_EQ(expr::expr_messages.operand_pointer, c.messages) << int(c.op);
        const document::Layer& layer = document::graph.layers[2];
        EXPECT_EQ(layer.opr1, c.op == document::Func ? 0 : 1);
        if (c.op == document::Dot || c.op == document::Cros) {
            EXPECT_EQ(layer.opr2, 1);
        }
    }
}

TEST(OperatorLayers, OperandsNamingNoEarlierLayerAreCorrected) {
    set_layers({{{"x", "y", "x+y"}, document::Grad, 3, 2, 1}, {{"x", "y", "x*y"}}, {{"", "", ""}, document::Grad, 5, 0, -2}});
    EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::rebuild_operator_layers(); }));
    const document::Layer& first = document::graph.layers[1];
    EXPECT_EQ(first.op, document::Func);
    EXPECT_EQ(first.opr1, 0);
    EXPECT_EQ(first.opr2, 0);
    EXPECT_EQ(first.base, 0);
    EXPECT_EQ(first.expr[3].text, "x+y");
    const document::Layer& third = document::graph.layers[3];
    EXPECT_EQ(third.opr1, 2);
    EXPECT_EQ(third.base, 0);
    EXPECT_EQ(third.expr[1].text, "y");
    EXPECT_EQ(third.expr[2].text, "x");
    EXPECT_EQ(expr::expr_messages.operand_pointer, 0);
}

TEST(OperatorLayers, OperandTextsAreCompiledAfresh) {
    set_layers({PLANE, {{"x", "y", "x*y"}}, {{"", "", ""}, document::Grad, 2}});
    document::graph.layers[2].expr[3].text = "x^3";  // changed without compiling
    EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::build_operator_layer(3); }));
    EXPECT_EQ(document::graph.layers[3].expr[1].text, "3*x^2");
    EXPECT_EQ(expr_test::postfix(document::graph.layers[2].expr[3].code), "x 3 ^");
}

TEST(OperatorLayers, VariableExponentLeavesAnEmptySlotThatFailsAndIsToldOnce) {
    set_layers({PLANE, {{"x^-y", "x", "x^-z"}}, {{"", "", ""}, document::Dt, 2}, {{"", "", ""}, document::Curl, 2}});
    EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::rebuild_operator_layers(); }));
    EXPECT_EQ(expr::expr_messages.no_derivative, 1);
    const document::Layer& dt = document::graph.layers[3];
    EXPECT_EQ(dt.expr[1].text, "");
    EXPECT_FALSE(dt.expr[1].code.usable);
    EXPECT_EQ(dt.expr[2].text, "0");
    Vec3 result;
    bool failed = false;
    layers::evaluate_layers(3, Vec3{Real(2), Real(1), Real(1)}, result, failed);
    EXPECT_TRUE(failed);

    EXPECT_TRUE(expr_test::run_answering_boxes([] { layers::build_operator_layer(4); }));
    EXPECT_EQ(expr::expr_messages.no_derivative, 1);
    const document::Layer& curl = document::graph.layers[4];
    EXPECT_EQ(curl.expr[1].text, "");  // D_y of x^-z - D_z of x
    EXPECT_EQ(curl.expr[3].text, "");  // D_x of x - D_y of x^-y
}

}  // namespace
