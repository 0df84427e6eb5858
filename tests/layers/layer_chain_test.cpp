// The layer chain: operands, numeric dot and cross, failures that stop the
// chain, and the singularity limit.
#include "layers/layer_chain.h"

#include <gtest/gtest.h>

#include "expr/codes.h"

using expr_test::LayerSpec;
using expr_test::set_layers;

namespace {

// Coordinates are rounded to Real on the way in, so a value such as 0.005 reaches the chain only
// as closely as Real can hold it.
Vec3 point(long double x, long double y, long double z = 0) { return Vec3{Real(x), Real(y), Real(z)}; }

// The tolerance is absolute, 1e-9 in each component, which leaves room for Real's rounding and
// lets the same expected numbers serve whatever type Real is.
void expect_vec(const Vec3& v, long double x, long double y, long double z) {
    EXPECT_NEAR(static_cast<double>(real_to_ld(v.x)), static_cast<double>(x), 1e-9);
    EXPECT_NEAR(static_cast<double>(real_to_ld(v.y)), static_cast<double>(y), 1e-9);
    EXPECT_NEAR(static_cast<double>(real_to_ld(v.z)), static_cast<double>(z), 1e-9);
}

TEST(EvaluateLayers, LayerZeroIsThePointWithoutAnyTest) {
    set_layers({LayerSpec{}});
    Vec3 result;
    bool failed = true;
    // Asking for layer 0 returns the point itself, z included. Layer 1 would give z = 0 here, and
    // coordinates of 1000 and -2000 would break a limit of 100 if one were applied.
    layers::evaluate_layers(0, point(1000, -2000, 3), Real(0), result, failed);
    EXPECT_FALSE(failed);
    expect_vec(result, 1000, -2000, 3);
}

TEST(EvaluateLayers, DotAndCrossAreComputedFromTheOperandsValues) {
    set_layers({LayerSpec{}, LayerSpec{{"x", "y", "0"}, document::Dot, 1, 1}});
    Vec3 result;
    bool failed = true;
    // Layer 1 gives (1.5, -2, 0), so its dot with itself is 2.25 + 4 = 6.25. That number lands in
    // z although the layer's own third text is 0.
    layers::evaluate_layers(2, point(1.5, -2), Real(0), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 1.5, -2, 1.5 * 1.5 + 4);

    set_layers({LayerSpec{{"1", "0", "0"}}, LayerSpec{{"0", "1", "0"}}, LayerSpec{{"x", "y", "z"}, document::Cros, 1, 2}});
    // The operands are (1, 0, 0) and (0, 1, 0), whose cross is (0, 0, 1). The texts x, y, z would
    // have given 7, 8, 9, so the result shows that they are not used.
    layers::evaluate_layers(3, point(7, 8, 9), Real(0), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 0, 0, 1);
}

TEST(EvaluateLayers, SingularityLimitOnTheLastLayerOnly) {
    set_layers({LayerSpec{{"x", "y", "1/x"}}, LayerSpec{{"0", "0", "x"}}});
    Vec3 result;
    bool failed = false;
    layers::evaluate_layers(1, point(0.005, 0), Real(0), result, failed);
    EXPECT_TRUE(failed);  // 200 > 100
    layers::evaluate_layers(1, point(0.02, 0), Real(0), result, failed);
    EXPECT_FALSE(failed);
    expect_vec(result, 0.02, 0, 50);
    layers::evaluate_layers(2, point(0.005, 0), Real(0), result, failed);
    EXPECT_FALSE(failed);  // layer 1 is beyond the limit, but only layer 2 is tested
    expect_vec(result, 0, 0, 0.005);
}

TEST(EvaluateLayers, ExpOfAHundred) {
    set_layers({LayerSpec{{"x", "y", "exp(100)"}}});
    Vec3 result;
    bool failed = false;
    layers::evaluate_layers(1, point(0, 0), Real(0), result, failed);
    EXPECT_TRUE(failed);  // a fault in layerplot, the singularity limit in layerplot87
    document::graph.singularity_f_limit = Real(1e30) * Real(1e30);
    // exp(100) is about 2.7e43, well under the raised limit of 1e60, so now only a Real that
    // cannot hold the number still fails.
    layers::evaluate_layers(1, point(0, 0), Real(0), result, failed);
    EXPECT_EQ(failed, REAL_IS_48);
}

TEST(EvaluateLayers, OperandValuesAreTheEvaluationPoint) {
    // Layer 3 is layer 2's surface moved one unit along x; layer 4 a Divr
    // evaluated at its base (layer 2), layer 5 a Flow layer that keeps its value.
    set_layers({LayerSpec{}, LayerSpec{{"x", "y", "x*y"}}, LayerSpec{{"x+1", "y", "z"}, document::Func, 2},
                LayerSpec{{"x", "y", "z*10"}, document::Divr, 1, 0, 2}, LayerSpec{{"x", "y", "z"}, document::Flow, 4, 0, 1}});
    // Components sit at indexes 1 to 3. These values are planted because the Flow layer must hand
    // back what is already stored, not evaluate its texts.
    layers::layer_chain.value[5] = {0, 7, 8, 9};
    Vec3 result;
    bool failed = true;
    // At (1, 2) layer 2 is (1, 2, 2), and layer 3 reads that as its x, y, z and gives (1+1, 2, 2).
    layers::evaluate_layers(3, point(1, 2), Real(0), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 2, 2, 2);
    layers::evaluate_layers(5, point(1, 3), Real(0), result, failed);
    ASSERT_FALSE(failed);
    expect_vec(result, 7, 8, 9);
    // At (1, 3) layer 2 is (1, 3, 3). Layer 4 takes its z from base 2, so it gets 3*10 = 30, and
    // layer 3 gets 1+1 = 2 in x.
    EXPECT_EQ(real_to_ld(layers::layer_chain.value[4][3]), 30);
    EXPECT_EQ(real_to_ld(layers::layer_chain.value[3][1]), 2);
}

TEST(EvaluateLayers, FailureStopsTheChainAndLeavesLaterLayersAlone) {
    set_layers({LayerSpec{{"x", "y", "log(x)"}}, LayerSpec{{"1", "2", "3"}}});
    // The fives differ from layer 2's own 1, 2, 3, so an evaluation after the failure would show
    // up as a 1 below.
    layers::layer_chain.value[2] = {0, 5, 5, 5};
    Vec3 result;
    bool failed = false;
    layers::evaluate_layers(2, point(-1, 0), Real(0), result, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(real_to_ld(layers::layer_chain.value[2][1]), 5);
}

TEST(EvaluateLayers, OperandNamingNoEarlierLayerFails) {
    // Layer 2 names itself as operand, a value that does not exist yet when the layer is
    // evaluated.
    set_layers({LayerSpec{}, LayerSpec{{"x", "y", "z"}, document::Func, 2}});
    Vec3 result;
    bool failed = false;
    layers::evaluate_layers(2, point(1, 1), Real(0), result, failed);
    EXPECT_TRUE(failed);
}

}  // namespace
