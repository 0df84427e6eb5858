// The evaluator: one code at a point with its guards and faults.
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "expr/codes.h"
#include "platform/math_fault.h"

using expr_test::compiled;
using expr_test::LayerSpec;
using expr_test::set_layers;

namespace {

// Runs compiled expressions at a point and checks the value or the failure. A table covers guards,
// powers and functions; separate tests cover the build's range, a math fault left pending, a value
// stack that is too small, and token lists no correct text gives. The last test runs random codes
// through run_code and through a plain stack machine kept here and wants identical bits. The
// pending math fault is state shared by all runs, so tests clear it before they start. In the
// tables !FAILS marks a case that must succeed.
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
    {"sqrt(4)", 0, 0, !FAILS, 2},
    {"sqrt(x)", 2, 0, !FAILS, std::sqrt(2.0L)},
    {"sqrt(0)", 0, 0, !FAILS, 0},
    {"sqrt(-1)", 0, 0, FAILS, 0},
    {"sqrt(x)", -0.000001L, 0, FAILS, 0},
    {"abs(-3)", 0, 0, !FAILS, 3},
    {"abs(x)", 2.5L, 0, !FAILS, 2.5L},
    {"arctan(x)", -2, 0, !FAILS, std::atan(-2.0L)},
    {"arctan(1000000)", 0, 0, !FAILS, std::atan(1000000.0L)},
    // codes that must never be run
    {"x+", 1, 0, FAILS, 0},
    {"(x", 1, 0, FAILS, 0},
    {"2x", 1, 0, FAILS, 0},
};

TEST(Evaluator, CodesAtAPoint) {
    platform::clear_math_fault();
    for (const EvalCase& c : EVAL_CASES) {
        // Starts as the opposite of what is expected, so an evaluator that leaves the flag
        // untouched is noticed.
        bool failed = !c.fails;
        // A value no case expects, so a result that was not written cannot pass for a right one.
        Real result = 12345;
        // z is 0 and t is 0.25 in all cases, which is how "t*2+z" comes to 0.5.
        expr::evaluate_expression(compiled(c.text), Vec3{Real(c.x), Real(c.y), Real(0)}, Real(0.25), failed, result);
        EXPECT_EQ(failed, c.fails) << c.text << " at " << static_cast<double>(c.x);
        if (!c.fails && !failed) {
            // Relative for large values and absolute near zero: an expected 50000 allows about
            // 0.00005, an expected 0 allows 1e-9.
            long double tolerance = 1e-9L * (1 + std::fabs(c.value));
            EXPECT_NEAR(static_cast<double>(real_to_ld(result)), static_cast<double>(c.value), static_cast<double>(tolerance))
                << c.text;
        }
    }
}

// pi is the build's nearest Real to pi, and four times arctan(1) agrees
// with it to the build's precision.
TEST(Evaluator, PiInTheBuildsPrecision) {
    const long double PI = 3.14159265358979323846264338327950288L;
    const long double precision = REAL_IS_48 ? 1e-11L : 1e-18L;
    platform::clear_math_fault();
    bool failed = true;
    Real pi = 0, four_arctan = 0;
    expr::evaluate_expression(compiled("pi"), Vec3{}, Real(0), failed, pi);
    ASSERT_FALSE(failed);
    // Exact equality: the constant must be the same Real that converting the long literal gives,
    // not merely one close to it.
    EXPECT_EQ(real_to_ld(pi), real_to_ld(Real(PI)));
    EXPECT_NEAR(static_cast<double>(real_to_ld(pi) - PI), 0.0, static_cast<double>(precision));
    expr::evaluate_expression(compiled("arctan(1)*4"), Vec3{}, Real(0), failed, four_arctan);
    ASSERT_FALSE(failed);
    // Multiplying by 4 also multiplies the error of arctan(1), hence four times the precision. The
    // difference is taken in long double before it is narrowed, because a double near 3 cannot
    // show a step of 1e-18.
    EXPECT_NEAR(static_cast<double>(real_to_ld(four_arctan) - real_to_ld(pi)), 0.0, static_cast<double>(4 * precision));
}

TEST(Evaluator, OverflowOfTheBuildsRange) {
    platform::clear_math_fault();
    bool failed = false;
    Real result = 0;
    expr::evaluate_expression(compiled("exp(100)"), Vec3{}, Real(0), failed, result);
#if defined(LAYERPLOT_REAL48)
    EXPECT_TRUE(failed);  // beyond about 1.7e38: the fault fails the point
#else
    ASSERT_FALSE(failed);
    // exp(100) is about 2.7e43, so the ratio to the expected value is compared with 1; a fixed
    // tolerance on the value itself would mean nothing at that size.
    EXPECT_NEAR(static_cast<double>(real_to_ld(result) / std::exp(100.0L)), 1.0, 1e-15);
#endif
    // Nothing is left pending for the next point.
    expr::evaluate_expression(compiled("x+1"), Vec3{}, Real(0), failed, result);
    EXPECT_FALSE(failed);
}

TEST(Evaluator, PendingFaultFailsTheNextCodeOnly) {
    platform::clear_math_fault();
    // Puts a fault in place before any code runs. The first evaluation of "x" must fail because of
    // it and use it up, since the second one, with no clearing in between, must succeed.
    platform::record_math_fault(205);
    bool failed = false;
    Real result = 0;
    expr::evaluate_expression(compiled("x"), Vec3{}, Real(0), failed, result);
    EXPECT_TRUE(failed);
    expr::evaluate_expression(compiled("x"), Vec3{}, Real(0), failed, result);
    EXPECT_FALSE(failed);
}

// x+(x+(x+ ... )) with n operands needs n values at once.
std::string right_nested(int n) {
    std::string text = "x";
    // The parentheses hold back each addition until the innermost x is pushed: n = 3 gives x x x +
    // +, with three values waiting at once.
    for (int i = 1; i < n; ++i) text = "x+(" + text + ")";
    return text;
}

TEST(Evaluator, DeepCodeFailsInsteadOfOverrunningTheStack) {
    // The exact size of the stack must still work and one more must fail. 50 operands make 50 + 49
    // = 99 tokens, the longest such code that compiles without meeting the token limit.
    for (int n : {expr::VALUE_STACK_SIZE, expr::VALUE_STACK_SIZE + 1, 50}) {
        expr::CompiledExpr code = compiled(right_nested(n));
        ASSERT_TRUE(code.usable) << n;
        bool failed = false;
        Real result = 0;
        expr::evaluate_expression(code, Vec3{Real(1), Real(0), Real(0)}, Real(0), failed, result);
        EXPECT_EQ(failed, n > expr::VALUE_STACK_SIZE) << n;
        if (!failed) {
            // x is 1, so the sum of n operands is n itself.
            EXPECT_EQ(real_to_ld(result), n);
        }
    }
}

TEST(Evaluator, HandBuiltCodesWithMissingOperandsFail) {
    using expr::operator_token;
    using expr::variable_token;
    // The first four lists ask for a value that is not on the stack. The last one takes too few
    // off: two values remain where exactly one must be the result.
    struct Bad {
        const char* what;
        std::initializer_list<expr::Token> tokens;
    };
    for (const Bad& bad : {Bad{"empty", {}}, Bad{"lone operator", {operator_token(expr::OpAdd)}},
                           Bad{"one operand short", {variable_token(expr::VarX), operator_token(expr::OpMul)}},
                           Bad{"lone function", {operator_token(expr::OpSin)}},
                           Bad{"two values left", {variable_token(expr::VarX), variable_token(expr::VarY)}}}) {
        expr::CompiledExpr code;
        // Tokens are numbered from 1, so the count is raised before the token is stored and slot 0
        // stays unused.
        for (const expr::Token& t : bad.tokens) code.tokens[++code.count] = t;
        bool failed = false;
        Real result = 0;
        expr::evaluate_expression(code, Vec3{}, Real(0), failed, result);
        EXPECT_TRUE(failed) << bad.what;
    }
}

// Random codes of the operators whose rules are the Real's own arithmetic,
// run beside a stack machine of the Real's operators written out here:
// the same result to the bit, the same failure and the same fault, at
// operands from every part of the range (so that results overflow, vanish
// and fall on ties).
struct RandomCodes {
    // The fixed seed makes each run draw the same codes and operands, so a case number in a
    // failure message can be found again.
    std::mt19937_64 random{77};

    Real operand() {
        // A whole number of up to 53 bits or, half of the time, of at most 14 bits; short ones
        // leave the low bits zero.
        const double mantissa = static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 2 ? 11 : 50)));
        // One operand in sixteen gets an exponent from -125 to 124, to reach the ends of the
        // range; the others stay between -20 and 19.
        const int exponent = random() % 16 == 0 ? static_cast<int>(random() % 250) - 125 : static_cast<int>(random() % 40) - 20;
        const Real v = Real(std::ldexp(mantissa, exponent - 52));
        return random() % 2 ? v : -v;
    }

    // A well-formed postfix code of about n operands.
    expr::CompiledExpr code(int n) {
        expr::CompiledExpr c;
        int depth = 0;
        // depth is the number of values the code so far leaves on the stack. The loop ends once n
        // operands are in and binary operators have brought depth down to 1, so the list is
        // complete.
        for (int operands = 0; operands < n || depth > 1;) {
            const std::uint64_t pick = random() % 10;
            // With fewer than two values a binary operator would lack an operand, so another one
            // is pushed. The loop test makes sure that some of the n are left in that case.
            if (depth < 2 || (pick < 4 && operands < n)) {
                const Real v = operand();
                expr::append_token(c, random() % 3 ? expr::variable_token(static_cast<std::uint8_t>(random() % 4))
                                                   : expr::constant_token(v));
                ++depth, ++operands;
            } else if (pick < 8) {
                const std::uint8_t ops[] = {expr::OpAdd, expr::OpSub, expr::OpMul, expr::OpDiv};
                expr::append_token(c, expr::operator_token(ops[random() % 4]));
                --depth;
            } else if (pick == 8) {
                const std::uint8_t ops[] = {expr::OpNeg, expr::OpSin, expr::OpAbs};
                expr::append_token(c, expr::operator_token(ops[random() % 3]));
            } else {
                const int whole[] = {-2, -1, 1, 2, 3};
                // The exponent is pushed and used up at once, so depth does not change, and it is
                // not counted among the n operands. 0 is not in the list.
                expr::append_token(c, expr::constant_token(Real(whole[random() % 5])));
                expr::append_token(c, expr::operator_token(expr::OpPow));
            }
        }
        return c;
    }
};

// The rules of the evaluator for these operators, in the Real's operators.
bool written_out(const expr::CompiledExpr& c, const Real (&var)[4], Real& result) {
    // There is no check for missing operands here: the codes must be well formed, as those of
    // RandomCodes are.
    std::vector<Real> stack;
    const Real zero = 0;
    for (int i = 1; i <= c.count; ++i) {
        const expr::Token& t = c.tokens[i];
        if (t.kind != expr::TokenKind::Operator) {
            stack.push_back(t.kind == expr::TokenKind::Variable ? var[t.code] : t.value);
            continue;
        }
        Real& top = stack.back();
        if (t.code == expr::OpNeg) top = -top;
        if (t.code == expr::OpSin) top = real_sin(top);
        if (t.code == expr::OpAbs) top = real_abs(top);
        // Codes above OpPow take one operand and have been dealt with; those up to OpPow go on to
        // take a second.
        if (t.code > expr::OpPow) continue;
        // Copied before pop_back(), which ends the life of the element that top refers to.
        const Real right = top;
        stack.pop_back();
        Real& left = stack.back();
        if (t.code == expr::OpAdd) left = left + right;
        if (t.code == expr::OpSub) left = left - right;
        if (t.code == expr::OpMul) left = left * right;
        if (t.code == expr::OpDiv) {
            // The same limit as in the table above: 1/0.000001 fails, 1/0.00002 is 50000. The
            // result is left unwritten.
            if ((right < zero ? -right : right) < Real(1e-5)) return false;
            left = left / right;
        }
        if (t.code == expr::OpPow) {
            const int n = real_trunc(right);
            // A base this close to zero gives 0 for negative exponents too, with no division, as
            // "0.00000001^-1" does in the table.
            if ((left < zero ? -left : left) < Real(1e-7)) {
                left = 0;
                continue;
            }
            Real r = left;
            // Repeated multiplication with the base on the left; another order could round
            // differently and break the comparison of bits. For n = 3 it multiplies twice; for n =
            // -2 once, and the next line takes the reciprocal.
            for (int k = 1; k < (n < 0 ? -n : n); ++k) r = left * r;
            left = n > 0 ? r : Real(1) / r;
        }
    }
    result = stack.back();
    return true;
}

struct RunOutcome {
    bool ok;
    Real value;
    int fault;
};

bool same(const RunOutcome& a, const RunOutcome& b) {
    if (a.ok != b.ok || a.fault != b.fault) return false;
    // A failed run has no defined value, so two failures with the same fault count as equal.
    if (!a.ok) return true;
#if defined(LAYERPLOT_REAL48)
    return a.value.bytes == b.value.bytes;
#else
    // Only the 10 bytes of an x87 extended value are compared, since padding after them may hold
    // anything. Unlike ==, this also tells 0 from -0.
    return std::memcmp(&a.value, &b.value, 10) == 0;
#endif
}

TEST(Evaluator, RandomCodesGiveTheOperatorsResultsBitForBit) {
    RandomCodes gen;
    for (int i = 0; i < 40000; ++i) {
        const expr::CompiledExpr code = gen.code(1 + i % 7);
        const Real var[4] = {gen.operand(), gen.operand(), gen.operand(), gen.operand()};
        // Cleared after the code and operands are drawn, so that a fault from making them is not
        // charged to the first run.
        platform::clear_math_fault();
        RunOutcome want{};
        want.ok = written_out(code, var, want.value);
        // Read before run_code starts, so that each outcome holds the fault of its own run.
        want.fault = platform::consult_math_fault();
        RunOutcome got{};
        got.ok = expr::run_code(code, var[0], var[1], var[2], var[3], got.value);
        got.fault = platform::consult_math_fault();
        ASSERT_TRUE(same(got, want)) << "case " << i << ": " << expr_test::postfix(code) << " at "
                                     << static_cast<double>(real_to_ld(var[0])) << ", "
                                     << static_cast<double>(real_to_ld(var[1]));
    }
}

}  // namespace
