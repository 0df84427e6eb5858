// The algebra kernel: trivial operands, simplification and derivative texts
// as tables, and an oracle over random expressions: every derivative agrees
// with central differences of its code, and every code's text compiles back
// to a code with the same values.
#include "expr/algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "expr/codes.h"
#include "expr/evaluator.h"
#include "expr/expr_text.h"
#include "expr/read_back.h"
#include "platform/math_fault.h"
#include "platform/number_text.h"

using expr_test::compiled;
using expr_test::postfix;

namespace {

std::string text_of(const expr::CompiledExpr& code) {
    std::string text;
    expr::expr_to_text(code, text);
    return text;
}

TEST(Algebra, SplitGivesTheOperandsOfTheLastOperator) {
    struct SplitCase {
        const char* text;
        const char* left;
        const char* right;
    };
    for (SplitCase c : {SplitCase{"x+y", "x", "y"}, SplitCase{"2*x-sin(y)^2", "2 x *", "y sin 2 ^"},
                        SplitCase{"x^-3", "x", "3 neg"}, SplitCase{"(x+y)/(z*t)", "x y +", "z t *"}}) {
        expr::CompiledExpr right, left;
        ASSERT_TRUE(expr::split_operands(compiled(c.text), right, left)) << c.text;
        EXPECT_EQ(postfix(left), c.left) << c.text;
        EXPECT_EQ(postfix(right), c.right) << c.text;
    }
    expr::CompiledExpr right, left;
    EXPECT_FALSE(expr::split_operands(compiled("sin(x)"), right, left));
}

TEST(Algebra, CombineDropsTrivialOperands) {
    struct CombineCase {
        const char* left;
        std::uint8_t op;
        const char* right;
        const char* result;
    };
    for (CombineCase c : {CombineCase{"0", expr::OpDiv, "x", "0"}, CombineCase{"-0", expr::OpDiv, "x", "0 neg"},
                          CombineCase{"x", expr::OpDiv, "1", "x 1 /"}, CombineCase{"1", expr::OpMul, "x", "x"},
                          CombineCase{"x", expr::OpMul, "1", "x"}, CombineCase{"1", expr::OpMul, "1", "1"},
                          CombineCase{"x", expr::OpMul, "-0", "0"}, CombineCase{"0", expr::OpMul, "1", "0"},
                          CombineCase{"x", expr::OpAdd, "0", "x"}, CombineCase{"0", expr::OpAdd, "x", "x"},
                          CombineCase{"0", expr::OpSub, "x", "x neg"}, CombineCase{"x", expr::OpSub, "-0", "x"},
                          CombineCase{"x", expr::OpPow, "1", "x 1 ^"}, CombineCase{"x", expr::OpSub, "y", "x y -"}}) {
        expr::CompiledExpr out;
        expr::combine_expr(compiled(c.right), compiled(c.left), c.op, out);
        EXPECT_EQ(postfix(out), c.result) << c.left << " op " << int(c.op) << " " << c.right;
    }
}

TEST(Algebra, CombineWithAnUnusablePartIsUnusable) {
    expr::CompiledExpr out, empty;
    empty.usable = false;
    expr::combine_expr(empty, compiled("0"), expr::OpMul, out);
    EXPECT_FALSE(out.usable);
    EXPECT_EQ(out.count, 0);
}

TEST(Algebra, SimplifyFoldsConstantsOnTheLeftOnly) {
    struct SimplifyCase {
        const char* text;
        const char* result;
    };
    for (SimplifyCase c : {SimplifyCase{"2+3", "5"}, SimplifyCase{"2*3", "6"}, SimplifyCase{"2*(3*x)", "6*x"},
                           SimplifyCase{"2+(3+x)", "5+x"}, SimplifyCase{"(2+3)*x", "5*x"}, SimplifyCase{"x+2+3", "(x+2)+3"},
                           SimplifyCase{"2-3", "2-3"}, SimplifyCase{"x*1+0*y", "x"}, SimplifyCase{"sin(0+x*1)", "sin(x)"},
                           SimplifyCase{"-(1*x)", "-x"}, SimplifyCase{"2*(3+x)", "2*(3+x)"}, SimplifyCase{"0-x", "-x"}}) {
        expr::CompiledExpr code = compiled(c.text);
        expr::simplify_expr(code);
        EXPECT_EQ(text_of(code), c.result) << c.text;
    }
}

TEST(Algebra, DerivativeTexts) {
    struct DeriveCase {
        const char* text;
        std::uint8_t var;
        const char* derivative;  // empty: no derivative can be formed
    };
    const DeriveCase cases[] = {
        {"x^-2", expr::VarX, "-(2*x^-3)"},
        {"sin(x*y)", expr::VarX, "cos(x*y)*y"},
        {"x^0.5", expr::VarX, "0.5*x^-0.5"},
        {"x^2+y^2", expr::VarX, "2*x"},
        {"x^3", expr::VarX, "3*x^2"},
        {"x^1", expr::VarX, "x^0"},
        {"sin(x-t)", expr::VarT, "cos(x-t)*-1"},
        {"cos(x)", expr::VarX, "-sin(x)"},
        {"tan(x)", expr::VarX, "1/cos(x)^2"},
        {"sinh(x)", expr::VarX, "cosh(x)"},
        {"cosh(x)", expr::VarX, "sinh(x)"},
        {"tanh(x)", expr::VarX, "1/cosh(x)^2"},
        {"exp(2*x)", expr::VarX, "exp(2*x)*2"},
        {"log(x)", expr::VarX, "1/x"},
        {"x/2", expr::VarX, "1/2"},
        {"x/y", expr::VarX, "y/y^2"},
        {"1/x", expr::VarX, "(-1)/x^2"},
        {"x*x", expr::VarX, "x+x"},
        {"3*x", expr::VarX, "3"},
        {"-x", expr::VarX, "-1"},
        {"x", expr::VarY, "0"},
        {"z*t", expr::VarZ, "t"},
        {"sqrt(x)", expr::VarX, "1/(2*sqrt(x))"},
        {"sqrt(x^2+y^2)", expr::VarX, "(2*x)/(2*sqrt(x^2+y^2))"},
        {"sqrt(y)", expr::VarX, "0"},
        {"abs(x)", expr::VarX, "x/abs(x)"},
        {"abs(3*x)", expr::VarX, "(9*x)/abs(3*x)"},
        {"arctan(x)", expr::VarX, "1/(1+x^2)"},
        {"arctan(x*y)", expr::VarY, "x/(1+(x*y)^2)"},
        {"pi", expr::VarX, "0"},
        {"pi*x", expr::VarX, "pi"},
        {"sin(2*pi*t)", expr::VarT, "cos((2*pi)*t)*(2*pi)"},
        {"x^-pi", expr::VarX, "-(pi*x^-4.142)"},
        {"x^-y", expr::VarX, ""},
        {"sin(x^-y)+1", expr::VarY, ""},
    };
    for (const DeriveCase& c : cases) {
        expr::reset_algebra_state();
        expr::CompiledExpr d;
        expr::derive(compiled(c.text), c.var, d);
        EXPECT_EQ(text_of(d), c.derivative) << c.text;
        bool empty = c.derivative[0] == 0;
        EXPECT_EQ(d.usable, !empty) << c.text;
        EXPECT_EQ(expr::algebra_state.variable_exponent, empty) << c.text;
    }
}

TEST(Algebra, DeriveMayWorkInPlace) {
    expr::CompiledExpr code = compiled("x^3");
    expr::derive(code, expr::VarX, code);
    EXPECT_EQ(text_of(code), "3*x^2");
}

// Random expressions of the language, with every operator, function and pi. A
// power's exponent is a numeral; one that is not whole gets a positive base,
// since the power of a negative base takes its magnitude and so is not the
// function the derivative rules assume there.
struct ExpressionMaker {
    std::mt19937 rng{20261222};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    std::string leaf() {
        static const char* const leaves[] = {"x", "y", "z", "t", "2", "0.5", "1.5", "3", "0.25", "x", "y", "pi"};
        return leaves[pick(12)];
    }

    std::string operand(int depth) {
        std::string e = make(depth);
        return chance(0.6) ? "(" + e + ")" : e;
    }

    std::string power(int depth) {
        static const char* const whole[] = {"2", "3", "-1", "-2"};
        static const char* const fractional[] = {"0.5", "1.5", "-0.5"};
        if (chance(0.6)) return (chance(0.5) ? leaf() : "(" + make(depth) + ")") + "^" + whole[pick(4)];
        std::string a = make(depth);
        std::string base = chance(0.5) ? "exp(" + a + ")" : "((" + a + ")*(" + a + ")+0.5)";
        // In parentheses: a minus written before it must not take the base alone.
        return "(" + base + "^" + fractional[pick(3)] + ")";
    }

    std::string make(int depth) {
        if (depth == 0 || chance(0.2)) return leaf();
        static const char* const binary[] = {"+", "-", "*", "/"};
        static const char* const functions[] = {"sin(", "cos(",  "tan(", "sinh(", "cosh(",  "tanh(",
                                                "exp(", "log(", "sqrt(", "abs(",  "arctan("};
        switch (pick(7)) {
        case 0: case 1: case 2: return operand(depth - 1) + binary[pick(4)] + operand(depth - 1);
        case 3: return power(depth - 1);
        case 4: return "-" + operand(depth - 1);
        default: return functions[pick(11)] + make(depth - 1) + ")";
        }
    }
};

struct Point {
    long double v[4];  // x, y, z, t
};

bool eval_at(const expr::CompiledExpr& code, const Point& p, long double& value) {
    bool failed = true;
    Real result = 0;
    expr::evaluate_expression(code, Vec3{Real(p.v[0]), Real(p.v[1]), Real(p.v[2])}, Real(p.v[3]), failed, result);
    value = real_to_ld(result);
    return !failed && std::isfinite(value) && std::fabs(value) < 1e4L;
}

Point moved(Point p, int var, long double by) {
    p.v[var] += by;
    return p;
}

// Every part of code is defined and moderate at p, so that the build's
// precision leaves a difference quotient meaningful there (tan of sinh(27),
// say, is not: a step of x is lost in the argument).
bool moderate_at(const expr::CompiledExpr& code, const Point& p) {
    long double value;
    if (!eval_at(code, p, value)) return false;
    if (code.count <= 1) return true;
    expr::CompiledExpr right, left;
    if (expr::split_operands(code, right, left)) return moderate_at(left, p) && moderate_at(right, p);
    expr::CompiledExpr operand = code;
    --operand.count;
    return moderate_at(operand, p);
}

// The central difference of code along var at p, when it is defined and
// steady: the differences with step h and 2h agree (else the point lies too
// near a pole, a kink or a guard for a difference to mean anything).
bool central_difference(const expr::CompiledExpr& code, const Point& p, int var, long double& slope) {
    if (!moderate_at(code, p)) return false;
    const long double h = 1e-3L;
    long double f[4];
    const long double steps[4] = {h, -h, 2 * h, -2 * h};
    for (int k = 0; k < 4; ++k)
        if (!eval_at(code, moved(p, var, steps[k]), f[k])) return false;
    slope = (f[0] - f[1]) / (2 * h);
    long double wide = (f[2] - f[3]) / (4 * h);
    return std::fabs(slope - wide) < 1e-4L * (1 + std::fabs(slope));
}

// The code with each numeral as its text carries it (three decimals).
expr::CompiledExpr rounded_constants(const expr::CompiledExpr& code) {
    expr::CompiledExpr out = code;
    for (int i = 1; i <= out.count; ++i) {
        expr::Token& t = out.tokens[i];
        if (t.kind != expr::TokenKind::Constant || expr::is_named_constant(t)) continue;
        std::string text = platform::real_to_text(t.value);
        t = expr::constant_token(platform::text_to_real(text));
    }
    return out;
}

struct OracleCounts {
    int expressions = 0, derivatives = 0, slopes_compared = 0, texts_compared = 0, texts_read_back = 0;
};

Point random_point(ExpressionMaker& maker) {
    Point p;
    for (long double& v : p.v) v = std::uniform_real_distribution<double>(-2, 2)(maker.rng);
    return p;
}

// The text of a code compiles back to the code itself (each constant as its
// text reads), unless it has no text for a reason of size; and the code read
// back has the values of the code with its constants rounded as the text has them.
void check_text_round_trip(const expr::CompiledExpr& code, ExpressionMaker& maker, OracleCounts& counts) {
    std::string text;
    expr::CompiledExpr back;
    expr::TextFault fault = expr::TextFault::None;
    bool read_back = expr::read_back(code, text, back, fault);
    EXPECT_TRUE(expr::reads_back_as_itself(code)) << text << " from " << postfix(code);
    if (!read_back) {
        EXPECT_TRUE(fault == expr::TextFault::TooLong || fault == expr::TextFault::TooComplicated)
            << text << " from " << postfix(code);
        return;
    }
    ++counts.texts_read_back;
    expr::CompiledExpr expected = rounded_constants(code);
    for (int k = 0; k < 3; ++k) {
        Point p = random_point(maker);
        long double a, b;
        if (!eval_at(expected, p, a) || !eval_at(back, p, b)) continue;
        ++counts.texts_compared;
        EXPECT_NEAR(static_cast<double>(b), static_cast<double>(a), 1e-6 * (1 + std::fabs(static_cast<double>(a))))
            << text << " from " << postfix(code);
    }
}

void check_derivative(const expr::CompiledExpr& code, const std::string& text, int var, ExpressionMaker& maker,
                      OracleCounts& counts) {
    expr::CompiledExpr d;
    expr::derive(code, static_cast<std::uint8_t>(var), d);
    if (!d.usable) return;  // grown beyond the token limit
    ++counts.derivatives;
    for (int k = 0; k < 4; ++k) {
        Point p = random_point(maker);
        long double slope, value;
        if (!central_difference(code, p, var, slope) || !eval_at(d, p, value)) continue;
        ++counts.slopes_compared;
        EXPECT_NEAR(static_cast<double>(value), static_cast<double>(slope), 1e-3 * (1 + std::fabs(static_cast<double>(slope))))
            << "d/d" << "xyzt"[var] << " of " << text << " is " << text_of(d);
    }
    check_text_round_trip(d, maker, counts);
}

TEST(AlgebraOracle, DerivativesMatchCentralDifferencesAndTextsCompileBack) {
    ExpressionMaker maker;
    OracleCounts counts;
    platform::clear_math_fault();
    expr_test::run_counting_faults([&] {
        for (int n = 0; n < 400; ++n) {
            std::string text = maker.make(4);
            expr::CompiledExpr code = compiled(text);
            if (!code.usable) continue;
            ++counts.expressions;
            check_text_round_trip(code, maker, counts);
            for (int var = 0; var < 4; ++var) check_derivative(code, text, var, maker, counts);
        }
    });
    // The oracle must have had something to compare: most expressions and
    // derivatives are usable and most points lie where both are defined.
    EXPECT_GT(counts.expressions, 300);
    EXPECT_GT(counts.slopes_compared, 2000);
    EXPECT_GT(counts.texts_compared, 2000);
    EXPECT_GT(counts.texts_read_back, 1000);
    std::cout << counts.expressions << " expressions, " << counts.derivatives << " derivatives, "
              << counts.slopes_compared << " slopes and " << counts.texts_compared << " texts compared, "
              << counts.texts_read_back << " texts read back, " << expr::expr_faults.too_complicated
              << " too complicated\n";
}

// The expression fuzzer's seeds, compiled and derived by every variable,
// read back as themselves too.
TEST(AlgebraOracle, FuzzerSeedsReadBackAsThemselves) {
    namespace fs = std::filesystem;
    int codes = 0;
    expr_test::run_counting_faults([&] {
        for (const auto& entry : fs::directory_iterator(fs::path(LAYERPLOT_SOURCE_DIR) / "fuzz" / "corpus" / "expression")) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            expr::CompiledExpr code = compiled(text);
            if (!code.usable) continue;
            EXPECT_TRUE(expr::reads_back_as_itself(code)) << text;
            ++codes;
            for (std::uint8_t var = expr::VarX; var <= expr::VarT; ++var) {
                expr::CompiledExpr d;
                expr::derive(code, var, d);
                EXPECT_TRUE(expr::reads_back_as_itself(d)) << "d/d" << "xyzt"[var] << " of " << text;
                codes += d.usable ? 1 : 0;
            }
        }
    });
    EXPECT_GT(codes, 40);
}

}  // namespace
