// Operator layers: the texts each operator writes into a derived layer, the
// kind it gives, and the corrections and messages of a build.
#include "layers/operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include "commands/editor_run.h"
#include "expr/codes.h"
#include "expr/evaluator.h"
#include "expr/faults.h"
#include "files/graph_file.h"
#include "layers/layer_chain.h"
#include "platform/dos.h"
#include "support/scratch_dir.h"

using expr_test::LayerSpec;
using expr_test::set_layers;

namespace {

struct OperatorCase {
    const char* what;
    // An initializer_list only points at its elements. Here they live as long as the table,
    // because each case is initialised in place; a list assigned later from a temporary would
    // dangle.
    std::initializer_list<LayerSpec> layers;  // the last one is built
    std::array<const char*, 3> texts;
    bool is_surface;
};

const LayerSpec PLANE{};  // the default first layer: x, y, 0

// The expected texts are the literal output, simplified only in part. The curl of (-y, x, 0) has
// D_x of x minus D_y of -y as its third text, 1 minus -1, written 1--1, while the Laplacian's 2
// and 2 are folded into 4. A change in the simplifier therefore shows up here even when the value
// stays the same.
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
    {"grad of a cone", {PLANE, {{"x", "y", "sqrt(x^2+y^2)"}}, {{"", "", ""}, document::Grad, 2}},
     {"(2*x)/(2*sqrt(x^2+y^2))", "(2*y)/(2*sqrt(x^2+y^2))", "0"}, false},
    {"time derivative of the new names", {PLANE, {{"abs(t)", "arctan(2*t)", "sin(pi*t)"}}, {{"", "", ""}, document::Dt, 2}},
     {"t/abs(t)", "2/(1+(2*t)^2)", "cos(pi*t)*pi"}, false},
    {"func untouched", {PLANE, {{"x+1", "Y", "sin(x)"}, document::Func, 1}}, {"x+1", "Y", "sin(x)"}, true},
    {"flow untouched", {PLANE, {{"a", "b", "c"}, document::Flow, 1, 0, 1}}, {"a", "b", "c"}, true},
};

TEST(OperatorLayers, TextsWrittenByEachOperator) {
    for (const OperatorCase& c : OPERATOR_CASES) {
        set_layers(c.layers);
        // The layer under test is the last of the list, so the layer count is also its number.
        int l = document::graph.layer_count;
        expr_test::run_counting_faults([l] { layers::build_operator_layer(l); });
        EXPECT_EQ(expr::expr_faults.operand_pointer + expr::expr_faults.no_derivative, 0) << c.what;
        const document::Layer& layer = document::graph.layers[l];
        // Layer texts are numbered from 1 and the expected array from 0, hence the k - 1.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(layer.expr[k].text, c.texts[k - 1]) << c.what << ", text " << k;
        EXPECT_EQ(layer.is_surface, c.is_surface) << c.what;
    }
}

TEST(OperatorLayers, DerivedTextsCompileToTheCodesStored) {
    set_layers({PLANE, {{"x*y", "sin(x)*y", "x^3/y"}}, {{"", "", ""}, document::Curl, 2}});
    expr_test::run_counting_faults([] { layers::build_operator_layer(3); });
    for (int k = 1; k <= 3; ++k) {
        const expr::ExprSlot& slot = document::graph.layers[3].expr[k];
        // A slot holds a text and its code side by side. If they drifted apart, the layer would
        // compute something other than its text says, so the text is compiled again and both codes
        // are compared in postfix form.
        EXPECT_EQ(expr_test::postfix(expr_test::compiled(slot.text)), expr_test::postfix(slot.code)) << slot.text;
    }
}

TEST(OperatorLayers, CurlOfARotationEvaluatesToTwoAlongZ) {
    set_layers({PLANE, {{"-y", "x", "0"}}, {{"", "", ""}, document::Curl, 2}});
    expr_test::run_counting_faults([] { layers::build_operator_layer(3); });
    Vec3 result;
    bool failed = true;
    layers::evaluate_layers(3, Vec3{Real(0.5), Real(-1), Real(0)}, Real(0), result, failed);
    ASSERT_FALSE(failed);
    // Exact comparison is fine here: the texts are 0, -0 and 1--1, small whole numbers without
    // rounding, and a negative zero compares equal to 0.
    EXPECT_EQ(real_to_ld(result.x), 0);
    EXPECT_EQ(real_to_ld(result.y), 0);
    EXPECT_EQ(real_to_ld(result.z), 2);
}

// An operand of 0 means that none was chosen. Each operand the operator needs but lacks costs one
// message: Dot with 0, 0 gives two, Cros with 1, 0 gives one, and Func gives none because it may
// stand without an operand.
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
        expr_test::run_counting_faults([] { layers::build_operator_layer(2); });
        // The operator is an 8-bit number, which a stream would print as a character without the
        // cast.
        EXPECT_EQ(expr::expr_faults.operand_pointer, c.messages) << int(c.op);
        const document::Layer& layer = document::graph.layers[2];
        EXPECT_EQ(layer.opr1, c.op == document::Func ? 0 : 1);
        // The second operand is checked only for the two operators in this list that take one; for
        // the others it is left out of the test.
        if (c.op == document::Dot || c.op == document::Cros) {
            EXPECT_EQ(layer.opr2, 1);
        }
    }
}

TEST(OperatorLayers, OperandsNamingNoEarlierLayerAreCorrected) {
    // Layer 1 has no earlier layer to name, so an operator there cannot stand. Layer 3 names layer
    // 5, which is too high, and has a base below zero.
    set_layers({{{"x", "y", "x+y"}, document::Grad, 3, 2, 1}, {{"x", "y", "x*y"}}, {{"", "", ""}, document::Grad, 5, 0, -2}});
    expr_test::run_counting_faults([] { layers::rebuild_operator_layers(); });
    const document::Layer& first = document::graph.layers[1];
    // The first layer falls back to Func with its operands and base cleared. Its texts stay, so
    // x+y is not overwritten by a gradient.
    EXPECT_EQ(first.op, document::Func);
    EXPECT_EQ(first.opr1, 0);
    EXPECT_EQ(first.opr2, 0);
    EXPECT_EQ(first.base, 0);
    EXPECT_EQ(first.expr[3].text, "x+y");
    const document::Layer& third = document::graph.layers[3];
    // The operand 5 is brought down to 2, the nearest earlier layer, and the base -2 up to 0. The
    // gradient is then taken from layer 2's x*y, which gives y and x.
    EXPECT_EQ(third.opr1, 2);
    EXPECT_EQ(third.base, 0);
    EXPECT_EQ(third.expr[1].text, "y");
    EXPECT_EQ(third.expr[2].text, "x");
    // These corrections are silent, unlike the operand of 0 in the test before, which is reported.
    EXPECT_EQ(expr::expr_faults.operand_pointer, 0);
}

TEST(OperatorLayers, OperandTextsAreCompiledAfresh) {
    set_layers({PLANE, {{"x", "y", "x*y"}}, {{"", "", ""}, document::Grad, 2}});
    // The stored code still belongs to x*y at this point. Deriving from it would give y instead of
    // 3*x^2.
    document::graph.layers[2].expr[3].text = "x^3";  // changed without compiling
    expr_test::run_counting_faults([] { layers::build_operator_layer(3); });
    EXPECT_EQ(document::graph.layers[3].expr[1].text, "3*x^2");
    // The build also leaves the operand with fresh code, so that layers 2 and 3 agree when the
    // chain is evaluated.
    EXPECT_EQ(expr_test::postfix(document::graph.layers[2].expr[3].code), "x 3 ^");
}

TEST(OperatorLayers, VariableExponentLeavesAnEmptySlotThatFailsAndIsToldOnce) {
    // An exponent that is not constant has no derivative here, whichever variable is asked for:
    // x^-y contains no t, yet its time derivative is left empty instead of becoming 0.
    set_layers({PLANE, {{"x^-y", "x", "x^-z"}}, {{"", "", ""}, document::Dt, 2}, {{"", "", ""}, document::Curl, 2}});
    expr_test::run_counting_faults([] { layers::rebuild_operator_layers(); });
    // Several slots of layers 3 and 4 fail in this one rebuild, but the count is one, not one per
    // slot.
    EXPECT_EQ(expr::expr_faults.no_derivative, 1);
    const document::Layer& dt = document::graph.layers[3];
    EXPECT_EQ(dt.expr[1].text, "");
    EXPECT_FALSE(dt.expr[1].code.usable);
    EXPECT_EQ(dt.expr[2].text, "0");
    Vec3 result;
    bool failed = false;
    // At this point layer 2 itself has a value, for example 2^-1 = 0.5 in x, so the failure comes
    // from the unusable slot in layer 3.
    layers::evaluate_layers(3, Vec3{Real(2), Real(1), Real(1)}, Real(0), result, failed);
    EXPECT_TRUE(failed);

    expr_test::run_counting_faults([] { layers::build_operator_layer(4); });
    EXPECT_EQ(expr::expr_faults.no_derivative, 1);
    const document::Layer& curl = document::graph.layers[4];
    EXPECT_EQ(curl.expr[1].text, "");  // D_y of x^-z - D_z of x
    EXPECT_EQ(curl.expr[3].text, "");  // D_x of x - D_y of x^-y
}

}  // namespace

namespace {

Vec3 point_of(long double x, long double y) { return Vec3{Real(x), Real(y), Real(0)}; }

// The grid of sample points the value tests walk.
constexpr long double SAMPLES[] = {-1.7L, -1.1L, -0.4L, 0.3L, 0.9L, 1.6L};

TEST(OperatorLayers, GradientOfAConeIsThePositionOverItsLength) {
    set_layers({PLANE, {{"x", "y", "sqrt(x^2+y^2)"}}, {{"", "", ""}, document::Grad, 2}});
    expr_test::run_counting_faults([] { layers::build_operator_layer(3); });
    for (long double x : SAMPLES) {
        for (long double y : SAMPLES) {
            Vec3 g;
            bool failed = true;
            layers::evaluate_layers(3, point_of(x, y), Real(0), g, failed);
            ASSERT_FALSE(failed) << x << ", " << y;
            // The derived text (2*x)/(2*sqrt(x^2+y^2)) reduces to x/r. At (0.3, -0.4) r is 0.5 and
            // the gradient (0.6, -0.8).
            long double r = std::sqrt(x * x + y * y);
            EXPECT_NEAR(static_cast<double>(real_to_ld(g.x)), static_cast<double>(x / r), 1e-9);
            EXPECT_NEAR(static_cast<double>(real_to_ld(g.y)), static_cast<double>(y / r), 1e-9);
            EXPECT_EQ(real_to_ld(g.z), 0);
        }
    }
    Vec3 tip;
    bool failed = false;
    // At the tip the formula is 0/0, which must be reported as a failure and not come back as a
    // number.
    layers::evaluate_layers(3, point_of(0, 0), Real(0), tip, failed);
    EXPECT_TRUE(failed);
}

// Saves the graph document to a file and reads it back in its place, as
// Save.. and Load.. do.
void save_and_load(const char* name) {
    const test_support::ScratchDir dir;  // the test's own: tests run side by side
    const std::string file = dir.file(name);
    // An ASSERT in a helper returns from the helper only. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
    ASSERT_TRUE(files::write_graph_file(file, document::graph));
    // The file is read into a document of its own, and the graph is replaced only after the read
    // has succeeded.
    auto loaded = std::make_unique<document::GraphDocument>();
    ASSERT_TRUE(files::read_graph_file(file, *loaded, 639, 479));
    document::graph = *loaded;
}

// The value means something only while failed is false.
struct Sample {
    bool failed;
    Vec3 value;
};

// The points come in a fixed order, x outside and y inside. Callers that pair two runs, or walk
// SAMPLES along with the result, must use the same order.
std::vector<Sample> samples_of(int layer) {
    std::vector<Sample> out;
    for (long double x : SAMPLES) {
        for (long double y : SAMPLES) {
            // Starting as failed means that a call which forgot to set the flag would not pass for
            // a good value.
            Sample s{true, {}};
            layers::evaluate_layers(layer, point_of(x, y), Real(0), s.value, s.failed);
            out.push_back(s);
        }
    }
    return out;
}

// What the derived layer must compute at (x, y), worked out by hand; false
// where it has no value.
using Expected = std::function<bool(long double x, long double y, long double& z)>;

// The name serves both as the file saved to and as the label in failure messages.
struct SaveCase {
    const char* name;
    const char* formula;
    std::uint8_t op;
    int component;  // of the derived layer, checked against expected
    Expected expected;
};

const SaveCase SAVE_CASES[] = {
    // d/dx log(-x*y*x) = 2/x where -x*y*x > 0
    {"GRADLOG", "log(-x*y*x)", document::Grad, 1,
     [](long double x, long double y, long double& z) {
         // The factor -y is constant in x, so only the x^2 inside the log counts, giving 2/x. At
         // (-0.4, -1.1) the argument is 0.176 and the result -5. The value is set even where the
         // function returns false, and is then ignored.
         z = 2 / x;
         return -x * y * x > 0;
     }},
    // (x^2+y^2-2)·e^(xy)·sin(x+y) + 2(x+y)·e^(xy)·cos(x+y)
    {"LAPLCUT", "exp(x*y)*sin(x+y)", document::Lapl, 3,
     [](long double x, long double y, long double& z) {
         // With e = e^(xy), the second derivative in x is e·((y^2-1)·sin + 2y·cos) and the one in
         // y is e·((x^2-1)·sin + 2x·cos); this is their sum.
         z = std::exp(x * y) * ((x * x + y * y - 2) * std::sin(x + y) + 2 * (x + y) * std::cos(x + y));
         return true;
     }},
    // d/dy of sqrt(x^2+y^2)·abs(y) + arctan(pi·x)
    {"NEWNAMES", "sqrt(x^2+y^2)*abs(y)+arctan(pi*x)", document::Grad, 2,
     [](long double x, long double y, long double& z) {
         // This is the product rule, with the arctan term gone because it has no y. At (0.3, -0.4)
         // it gives -0.8·0.4 + 0.5·(-1) = -0.82.
         long double r = std::sqrt(x * x + y * y);
         z = (y / r) * std::fabs(y) + r * (y < 0 ? -1 : 1);
         return true;
     }},
};

TEST(OperatorLayers, DerivedLayersComputeTheSameAfterSaveAndLoad) {
    for (const SaveCase& c : SAVE_CASES) {
        set_layers({PLANE, {{"x", "y", c.formula}}, {{"", "", ""}, c.op, 2}});
        expr_test::run_counting_faults([] { layers::build_operator_layer(3); });
        EXPECT_EQ(expr::expr_faults.derived_too_long, 0) << c.name;
        // The samples and texts are taken before saving, because save_and_load replaces the graph
        // they come from.
        std::vector<Sample> before = samples_of(3);
        // Four entries for three texts, so that the index k matches the layer's own numbering from
        // 1; entry 0 stays empty.
        std::array<std::string, 4> texts;
        for (int k = 1; k <= 3; ++k) texts[k] = document::graph.layers[3].expr[k].text;

        ASSERT_NO_FATAL_FAILURE(save_and_load(c.name));
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(document::graph.layers[3].expr[k].text, texts[k]) << c.name;
        std::vector<Sample> after = samples_of(3);
        int i = 0;
        for (long double x : SAMPLES) {
            for (long double y : SAMPLES) {
                // The two references are initialised in turn, so b uses i before a advances it.
                // The increment must stay in the last one, or the runs are compared one point
                // apart.
                const Sample &b = before[i], &a = after[i++];
                EXPECT_EQ(a.failed, b.failed) << c.name << " at " << x << ", " << y;
                long double z = 0;
                // A value beyond the singularity limit counts as no value. With a limit of 100 the
                // Laplacian at (-1.7, -1.7), about 136, has to fail although the formula is
                // defined there. The expected function runs first, since it fills z.
                bool defined = c.expected(x, y, z) && std::fabs(z) <= real_to_ld(document::graph.singularity_f_limit);
                EXPECT_EQ(b.failed, !defined) << c.name << " at " << x << ", " << y;
                if (a.failed || b.failed) continue;
                // No tolerance here: the same texts, compiled again after loading, must give
                // exactly the same numbers.
                EXPECT_EQ(real_to_ld(a.value.x), real_to_ld(b.value.x)) << c.name;
                EXPECT_EQ(real_to_ld(a.value.y), real_to_ld(b.value.y)) << c.name;
                EXPECT_EQ(real_to_ld(a.value.z), real_to_ld(b.value.z)) << c.name;
                const Real& got = c.component == 1 ? b.value.x : c.component == 2 ? b.value.y : b.value.z;
                // The tolerance grows with the value, 1e-8 near zero and about 1e-6 at 99, because
                // rounding errors grow with it too.
                EXPECT_NEAR(static_cast<double>(real_to_ld(got)), static_cast<double>(z), 1e-8 * (1 + std::fabs(static_cast<double>(z))))
                    << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(OperatorLayers, TooLongDerivedTextIsToldOnceAndTheLayerFailsBeforeAndAfterSaving) {
    // The derivative of arctan(u) is u' over 1+(u)^2 and so repeats the whole inner text. Eight
    // levels repeat it eight times over, which makes the result longer than a text may be.
    const char* nested = "arctan(arctan(arctan(arctan(arctan(arctan(arctan(arctan(x*y))))))))";
    set_layers({PLANE, {{"x", "y", nested}}, {{"", "", ""}, document::Grad, 2}, {{"", "", ""}, document::Grad, 2}});
    expr_test::run_counting_faults([] { layers::rebuild_operator_layers(); });
    // Layers 3 and 4 both derive from layer 2 and both run into the limit, but it is told once.
    EXPECT_EQ(expr::expr_faults.derived_too_long, 1);
    // The first round looks at the layer as built, the second at the same layer read back from the
    // file.
    for (int round = 0; round < 2; ++round) {
        const document::Layer& grad = document::graph.layers[3];
        EXPECT_EQ(grad.expr[1].text, "");
        EXPECT_EQ(grad.expr[2].text, "");
        for (const Sample& s : samples_of(3)) EXPECT_TRUE(s.failed);
        if (round == 0) {
            ASSERT_NO_FATAL_FAILURE(save_and_load("TOOLONG"));
        }
    }
}

// A graph with the new names and layers derived from them is one file,
// byte for byte, from either program; a missing fixture is written and the
// test fails, so that it can be looked at and committed.
TEST(OperatorLayers, GraphWithTheNewNamesIsTheSameFileFromBothPrograms) {
    // Layers 2 and 4 are typed formulas; layer 3 is the gradient of 2 and layer 5 the Laplacian of
    // 4.
    set_layers({PLANE, {{"x", "y", "sqrt(x^2+y^2)*abs(y)+arctan(pi*x)"}}, {{"", "", ""}, document::Grad, 2},
                {{"x", "y", "arctan(pi*x)+sqrt(abs(y))"}}, {{"", "", ""}, document::Lapl, 4}});
    expr_test::run_counting_faults([] { layers::rebuild_operator_layers(); });
    // The file is only worth comparing if the build went through. Otherwise an empty text could
    // end up in the fixture and be matched from then on.
    EXPECT_EQ(expr::expr_faults.too_complicated + expr::expr_faults.derived_too_long, 0);
    EXPECT_NE(document::graph.layers[5].expr[3].text, "");
    const files::Bytes written = files::encode_graph(document::graph);
    namespace fs = std::filesystem;
    // The fixture lives in the source tree, not in a scratch directory, so it outlasts the run and
    // both programs compare with the same bytes.
    const fs::path fixture = fs::path(LAYERPLOT_SOURCE_DIR) / "tests" / "layers" / "fixtures" / "NEWNAMES.VXF";
    if (!fs::exists(fixture)) {
        fs::create_directories(fixture.parent_path());
        std::ofstream(fixture, std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
        // FAIL returns from the test, so a fixture just written is not compared with itself and
        // taken for a pass.
        FAIL() << "wrote the missing fixture " << fixture.filename();
    }
    std::ifstream in(fixture, std::ios::binary);
    const files::Bytes committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(committed, written);

    // Sampled before decoding, because the next line loads the file over the graph these layers
    // were built in.
    std::vector<Sample> grad = samples_of(3), lapl = samples_of(5);
    ASSERT_TRUE(files::decode_graph(committed, document::graph, 639, 479));
    for (int layer : {3, 5}) {
        std::vector<Sample> loaded = samples_of(layer);
        const std::vector<Sample>& built = layer == 3 ? grad : lapl;
        for (std::size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(loaded[i].failed, built[i].failed);
            EXPECT_EQ(real_to_ld(loaded[i].value.y), real_to_ld(built[i].value.y));
            EXPECT_EQ(real_to_ld(loaded[i].value.z), real_to_ld(built[i].value.z));
        }
    }
}

// The cone typed in the layer editor as a user would, blanks and capitals
// and all, its gradient built there, drawn and saved.
TEST(OperatorLayers, AConeTypedInTheLayerEditorHasItsGradientBuiltDrawnAndSaved) {
    namespace fs = std::filesystem;
    const test_support::ScratchDir scratch;
    const fs::path dir = scratch.path();
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end.
    const std::string start = platform::current_directory();
    // The script saves under the bare name CONE, which therefore lands in the scratch directory.
    ASSERT_TRUE(platform::change_directory(dir.string()));
    // From the operator field, where the editor starts, Tab nine times reaches
    // the third text; after it and a new layer, Tab four times the operators.
    std::string to_third_text;
    for (int i = 0; i < 9; ++i) to_third_text += "key Tab\n";
    // The script has one action per line: the formula goes into layer 1, F9 adds layer 2, the
    // three Rights and Enter turn it into a Grad layer, and after Esc the graph is drawn and
    // saved.
    ASSERT_TRUE(editor_test::run("key y\n" + to_third_text + "text ~SQRT (x^2+y^2)\nkey Enter\n" +
                                 "key F9\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Right\nkey Right\nkey Right\nkey Enter\n"
                                 "key Esc\n" +
                                 "key d\nkey s\ntext CONE\nkey Enter\n"));
    const std::array<std::string, 3> gradient{"(2*x)/(2*sqrt(x^2+y^2))", "(2*y)/(2*sqrt(x^2+y^2))", "0"};
    // A typed text is kept as the user wrote it, capitals and blank included, while the derived
    // texts come out in lower case without blanks.
    EXPECT_EQ(document::graph.layers[1].expr[3].text, "SQRT (x^2+y^2)");
    EXPECT_TRUE(document::graph.layers[1].expr[3].code.usable);
    EXPECT_EQ(document::graph.layers[2].op, document::Grad);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(document::graph.layers[2].expr[k].text, gradient[k - 1]);

    document::GraphDocument saved;
    // Reading into a separate document tests what is on disk; the graph in memory would look right
    // even if nothing had been saved. The extension .VXF was added to the typed name.
    ASSERT_TRUE(files::read_graph_file("CONE.VXF", saved, 639, 479));
    EXPECT_EQ(saved.layers[1].expr[3].text, "SQRT (x^2+y^2)");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(saved.layers[2].expr[k].text, gradient[k - 1]);
    platform::change_directory(start);
}

}  // namespace
