// The evaluator: one form at a point with its guards and faults, and the
// layer chain with operands, numeric dot and cross, and the singularity limit.
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/forms.h"
#include "platform/math_fault.h"

using expr_test::compiled;
using expr_test::LayerSpec;
using expr_test::set_layers;

namespace {

constexpr bool FAILS = true;

struct EvalCase {
    const char* text;
    long double x, y;
    bool fails;
    long double value;  // when it does not fail
};

// Expected values by hand or from the C library in long double.
const EvalCase EVAL_CASES[] = {
    {"x/y", 1, 0.000001L, FAILS, 0},
    {"x/y", 1, 0.00002L, !FAILS, 50000},
    {"x/0", 1, 0, FAILS, 0},
    {"tan(x)", 1.5708L, 0, FAILS, 0},
    {"tan(x)", 1.57L, 0, !FAILS, std::tan(1.57L)},
    {"log(0)", 0, 0, FAILS, 0},
    {"log(-1)", 0, 0, FAILS, 0},
    {"log(1)", 0, 0, !FAILS, 0},
    {"log(x)", 2, 0, !FAILS, std::log(2.0L)},
    {"0^0", 0, 0, !FAILS, 1},
    {"0^2", 0, 0, !FAILS, 0},
    {"0.00000001^-1", 0, 0, !FAILS, 0},
    {"(-2)^3", 0, 0, !FAILS, -8},
    {"(-2)^2", 0, 0, !FAILS, 4},
    {"2^-2", 0, 0, !FAILS, 0.25L},
    {"x^-2", 0.5L, 0, !FAILS, 4},
    {"(-8)^.3333333", 0, 0, !FAILS, std::exp(0.3333333L * std::log(8.0L))},
    {"2^2.5", 0, 0, !FAILS, std::sqrt(32.0L)},
    {"2^2.000001", 0, 0, !FAILS, 4},
    {"2^1.999999", 0, 0, !FAILS, std::exp(1.999999L * std::log(2.0L))},
    {"2^0.000005", 0, 0, !FAILS, std::exp(0.000005L * std::log(2.0L))},
    {"(-2)^0.000005", 0, 0, !FAILS, std::exp(0.000005L * std::log(2.0L))},
    {"0^0.000005", 0, 0, !FAILS, 0},
    {"x^y", 2, 3, FAILS, 0},
    {"(-1)^40001", 0, 0, !FAILS, -1},
    {"(-1)^40000", 0, 0, !FAILS, 1},
    {"(-1.00001)^40001", 0, 0, !FAILS, -std::exp(40001 * std::log(real_to_ld(Real(1.00001L))))},
    {"x^32767", 1, 0, !FAILS, 1},
    {"-(x+1)^2", 1, 0, !FAILS, 4},
    {"-x^2", 1, 0, !FAILS, -1},
    {"2^3^2", 0, 0, !FAILS, 64},
    {"x-y-z", 5, 2, !FAILS, 3},
    {"--x", 3, 0, !FAILS, 3},
    {"sin(x)+cos(y)", 1, 2, !FAILS, std::sin(1.0L) + std::cos(2.0L)},
    {"sinh(x)", 1, 0, !FAILS, std::sinh(1.0L)},
    {"cosh(x)", 1, 0, !FAILS, std::cosh(1.0L)},
    {"tanh(x)", 1, 0, !FAILS, std::tanh(1.0L)},
    {"exp(x)", 1, 0, !FAILS, std::exp(1.0L)},
    {"t*2+z", 0, 0, !FAILS, 0.5L},
    // forms that must never be run
    {"x+", 1, 0, FAILS, 0},
    {"(x", 1, 0, FAILS, 0},
    {"2x", 1, 0, FAILS, 0},
};

TEST(Evaluator, FormsAtAPoint) {
    document::reset_graph();
    document::graph.t_current = 0.25;
    platform::clear_math_fault();
    for (const EvalCase& c : EVAL_CASES) {
        bool failed = !c.fails;
        Real result = 12345;
        expr::evaluate_expression(compiled(c.text), render::Vec3{Real(c.x), Real(c.y), Real(0)}, failed, result);
        EXPECT_EQ(failed, c.fails) << c.text << " at " << static_cast<double>(c.x);
        if (!c.fails && !failed) {
            long double tolerance = 1e-9L * (1 + std::fabs(c.value));
            EXPECT_NEAR(static_cast<double>(real_to_ld(result)), static_cast<double>(c.value), static_cast<double>(tolerance))
                << c.text;
        }
    }
}

TEST(Evaluator, OverflowOfTheBuildsRange) {
    platform::clear_math_fault();
    bool failed = false;
    Real result = 0;
    expr::evaluate_expression(compiled("exp(100)"), render::Vec3{}, failed, result);
#if defined(LAYERPLOT_REAL48)
    EXPECT_TRUE(failed);  // beyond about 1.7e38: the fault fails the point
#else
    ASSERT_FALSE(failed);
    EXPECT_NEAR(static_cast<double>(real_to_ld(result) / std::exp(100.0L)), 1.0, 1e-15);
#endif
    // Nothing is left pending for the next point.
    expr::evaluate_expression(compiled("x+1"), render::Vec3{}, failed, result);
    EXPECT_FALSE(failed);
}

TEST(Evaluator, PendingFaultFailsTheNextFormOnly) {
    platform::clear_math_fault();
    platform::record_math_fault(205);
    bool failed = false;
    Real result = 0;
    expr::evaluate_expression(compiled("x"), render::Vec3{}, failed, result);
    EXPECT_TRUE(failed);
    expr::evaluate_expression(compiled("x"), render::Vec3{}, failed, result);
    EXPECT_FALSE(failed);
}

// x+(x+(x+ ... )) with n operands needs n values at once.
std::string right_nested(int n) {
    std::string text = "x";
    for (int i = 1; i < n; ++i) text = "x+(" + text + ")";
    return text;
}

TEST(Evaluator, DeepFormFailsInsteadOfOverrunningTheStack) {
    for (int n : {expr::VALUE_STACK_SIZE, expr::VALUE_STACK_SIZE + 1, 50}) {
        expr::CompiledExpr form = compiled(right_nested(n));
        ASSERT_TRUE(form.usable) << n;
        bool failed = false;
        Real result = 0;
        expr::evaluate_expression(form, render::Vec3{Real(1), Real(0), Real(0)}, failed, result);
        EXPECT_EQ(failed, n > expr::VALUE_STACK_SIZE) << n;
        if (!failed) {
            EXPECT_EQ(real_to_ld(result), n);
        }
    }
}

TEST(Evaluator, HandBuiltFormsWithMissingOperandsFail) {
    using expr::operator_token;
    using expr::variable_token;
    struct Bad {
        const char* what;
        std::initializer_list<expr::Token> tokens;
    };
    for (const Bad& bad : {Bad{"empty", {}}, Bad{"lone operator", {operator_token(expr::OpAdd)}},
                           Bad{"one operand short", {variable_token(expr::VarX), operator_token(expr::OpMul)}},
                           Bad{"lone function", {operator_token(expr::OpSin)}},
                           Bad{"two values left", {variable_token(expr::VarX), variable_token(expr::VarY)}}}) {
        expr::CompiledExpr form;
        for (const expr::Token& t : bad.tokens) form.tokens[++form.count] = t;
        bool failed = false;
        Real result = 0;
        expr::evaluate_expression(form, render::Vec3{}, failed, result);
        EXPECT_TRUE(failed) << bad.what;
    }
}

render::Vec3 point(long double x, long double y, long double z = 0) { return render::Vec3{Real(x), Real(y), Real(z)}; }

void expect_vec(const render::Vec3& v, long double x, long double y, long double z) {
    EXPECT_NEAR(static_cast<double>(real_to_ld(v.x)), static_cast<double>(x), 1e-9);
    EXPECT_NEAR(static_cast<double>(real_to_ld(v.y)), static_cast<double>(y), 1e-9);
    EXPECT_NEAR(static_cast<double>(real_to_ld(v.z)), static_cast<double>(z), 1e-9);
}

TEST(EvaluateLayers, LayerZeroIsThePointWithoutAnyTest) {
    set_layers({LayerSpec{}});
    render::Vec3 result;
    bool failed = true;
    expr::evaluate_layers(0, point(1000, -2000, 3), result, failed);
    EXPECT_FALSE(failed);
    expect_vec(result, 1000, -2000, 3);
}

TEST(EvaluateLayers, DotAndCrossAreComputedFromTheOperandsValues) {
    set_layers({LayerSpec{}, LayerSpec{{"x", "y", "0"}, document::Dot, 1, 1}});
    render::Vec3 result;
    bool failed = true;
    expr::evaluate_layers(2, point(1.5, -2), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 1.5, -2, 1.5 * 1.5 + 4);

    set_layers({LayerSpec{{"1", "0", "0"}}, LayerSpec{{"0", "1", "0"}}, LayerSpec{{"x", "y", "z"}, document::Cros, 1, 2}});
    expr::evaluate_layers(3, point(7, 8, 9), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 0, 0, 1);
}

TEST(EvaluateLayers, SingularityLimitOnTheLastLayerOnly) {
    set_layers({LayerSpec{{"x", "y", "1/x"}}, LayerSpec{{"0", "0", "x"}}});
    render::Vec3 result;
    bool failed = false;
    expr::evaluate_layers(1, point(0.005, 0), result, failed);
    EXPECT_TRUE(failed);  // 200 > 100
    expr::evaluate_layers(1, point(0.02, 0), result, failed);
    EXPECT_FALSE(failed);
    expect_vec(result, 0.02, 0, 50);
    expr::evaluate_layers(2, point(0.005, 0), result, failed);
    EXPECT_FALSE(failed);  // layer 1 is beyond the limit, but only layer 2 is tested
    expect_vec(result, 0, 0, 0.005);
}

TEST(EvaluateLayers, ExpOfAHundred) {
    set_layers({LayerSpec{{"x", "y", "exp(100)"}}});
    render::Vec3 result;
    bool failed = false;
    expr::evaluate_layers(1, point(0, 0), result, failed);
    EXPECT_TRUE(failed);  // a fault in layerplot, the singularity limit in layerplot87
    document::graph.singularity_f_limit = Real(1e30) * Real(1e30);
    expr::evaluate_layers(1, point(0, 0), result, failed);
    EXPECT_EQ(failed, REAL_IS_48);
}

TEST(EvaluateLayers, OperandValuesAreTheEvaluationPoint) {
    // Layer 3 is layer 2's surface moved one unit along x; layer 4 a Divr
    // evaluated at its base (layer 2), layer 5 a Flow layer that keeps its value.
    set_layers({LayerSpec{}, LayerSpec{{"x", "y", "x*y"}}, LayerSpec{{"x+1", "y", "z"}, document::Func, 2},
                LayerSpec{{"x", "y", "z*10"}, document::Divr, 1, 0, 2}, LayerSpec{{"x", "y", "z"}, document::Flow, 4, 0, 1}});
    document::graph.layers[5].value = {0, 7, 8, 9};
    render::Vec3 result;
    bool failed = true;
    expr::evaluate_layers(3, point(1, 2), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 2, 2, 2);
    expr::evaluate_layers(5, point(1, 3), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 7, 8, 9);
    EXPECT_EQ(real_to_ld(document::graph.layers[4].value[3]), 30);
    EXPECT_EQ(real_to_ld(document::graph.layers[3].value[1]), 2);
}

TEST(EvaluateLayers, FailureStopsTheChainAndLeavesLaterLayersAlone) {
    set_layers({LayerSpec{{"x", "y", "log(x)"}}, LayerSpec{{"1", "2", "3"}}});
    document::graph.layers[2].value = {0, 5, 5, 5};
    render::Vec3 result;
    bool failed = false;
    expr::evaluate_layers(2, point(-1, 0), result, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(real_to_ld(document::graph.layers[2].value[1]), 5);
}

TEST(EvaluateLayers, OperandNamingNoEarlierLayerFails) {
    set_layers({LayerSpec{}, LayerSpec{{"x", "y", "z"}, document::Func, 2}});
    render::Vec3 result;
    bool failed = false;
    expr::evaluate_layers(2, point(1, 1), result, failed);
    EXPECT_TRUE(failed);
}

}  // namespace
